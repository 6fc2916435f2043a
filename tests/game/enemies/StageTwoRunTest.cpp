#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameProcess.h"
#include "TempDir.h"
#include "game/GameWorld.h"
#include "game/stage/Manager.h"

namespace {

// Stage 2 teaches the fight: a player who only steers wins it, and the weapons, fighting by
// themselves, knock out a brawler of each kind and the power enemy on the way.
TEST(StageTwoRunTest, ThePilotWinsItWithAKnockOutOfEachKind) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir dir;
        const GameRun run = RunPilot(2, 80, seed, dir.path());
        ASSERT_EQ(run.status, 0) << run.out;
        const nlohmann::json& r = run.report;
        EXPECT_EQ(r["stages_won"], 1) << r.dump(1);
        EXPECT_EQ(r["deaths"], 0);
        const auto& enemies = r["enemies"];
        for (const char* kind : {"Stickman", "Zombie", "Enemy"})
            EXPECT_GE(enemies.value(std::string(kind) + ".knockedOut", 0), 1) << kind << " in " << enemies.dump();
        EXPECT_GT(r["damage"]["dealt"].get<float>(), 0.0f);
        // Won, the bounty waits for the kingdom, which the pilot goes back to after the next load.
        EXPECT_GT(r["macros"]["ScoreBounty"].get<int>() + r["macros"]["Score"].get<int>(), 0);
    }
}

// A won stage 1 leads to stage 2, and a won stage 2 to the next stage of the build list, or
// back to stage 1 when it is the last; never to the kingdom.
TEST(StageTwoRunTest, AWonStageOneLeadsToStageTwoAndAWonStageTwoOn) {
    TempDir dir;
    gametest::GameWorld game(dir.path());
    const int scenes = game.world->SceneCount();
    for (const int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(game.world->LoadSceneNow(stage));
        game.Frames(2);
        game.FindComponent<game::Manager>("Manager")->Finish();
        game.Frames(11 * 60);
        EXPECT_EQ(game.world->ActiveSceneIndex(), stage + 1 < scenes ? stage + 1 : 1);
    }
}

} // namespace
