#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameProcess.h"
#include "TempDir.h"

namespace {

// Stage 3 teaches ranged danger: a player who only steers wins it, and the weapons, fighting by
// themselves, destroy both turrets and knock out runners crossing the plaza. The report counts the
// fight by kind: what was there and what it fired.
TEST(StageThreeRunTest, ThePilotWinsItDestroyingTheTurretsAndKnockingOutRunners) {
    for (int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir dir;
        const GameRun run = RunPilot(3, 65, seed, dir.path());
        ASSERT_EQ(run.status, 0) << run.out;
        const nlohmann::json& r = run.report;
        EXPECT_EQ(r["stages_won"], 1) << r.dump(1);
        EXPECT_EQ(r["deaths"], 0);
        ASSERT_GE(r["visits"].size(), 1u);
        EXPECT_TRUE(r["visits"][0].get<std::string>().starts_with("stage 3: won")) << r["visits"];
        const auto& enemies = r["enemies"];
        EXPECT_EQ(enemies.value("turretsDestroyed", 0), 2) << enemies.dump();
        EXPECT_GE(enemies.value("runnersKnockedOut", 0), 1) << enemies.dump();
        EXPECT_EQ(enemies.value("Cannon.spawned", 0), 2) << enemies.dump();
        EXPECT_GE(enemies.value("Ork.spawned", 0), 5) << "the lanes keep sending runners: " << enemies.dump();
        EXPECT_GE(enemies.value("Cannon.fired", 0), 1) << enemies.dump();
        EXPECT_GE(enemies.value("Bouncer.fired", 0), 1) << enemies.dump();
    }
}

} // namespace
