// The whole loop, played by the pilot in the game itself: kingdom, a stage won, the next stage,
// back to the kingdom, the bounty into tiers, a stage from the level selector, and again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "GameProcess.h"
#include "TempDir.h"
#include "game/core/Macros.h"

namespace {

int Visits(const nlohmann::json& report, int scene) {
    int visits = 0;
    for (const auto& s : report["scenes"])
        if (s["scene"] == scene) visits += s["visits"].get<int>();
    return visits;
}

// Visits of every stage together (build index 1 and up).
int StageVisits(const nlohmann::json& report) {
    int visits = 0;
    for (const auto& s : report["scenes"])
        if (s["scene"].get<int>() >= 1) visits += s["visits"].get<int>();
    return visits;
}

TEST(KingdomLoopTest, ThePilotGoesRoundTheKingdomTwiceAndTheStoreKeepsTheTiers) {
    MemoryDir dir;
    const GameRun firstRun = RunGame("--headless --autopilot --seconds 200 --data-dir " + dir.path(), dir.path() + "/first.json");
    ASSERT_EQ(firstRun.status, 0) << firstRun.out;
    const nlohmann::json& first = firstRun.report;
    EXPECT_GE(first["stages_won"].get<int>(), 2) << first.dump(1);
    EXPECT_GE(Visits(first, 0), 3) << "kingdom, stage, stage, kingdom, stage, stage, kingdom";
    EXPECT_GE(StageVisits(first), 4);
    const int tier = first["macros"]["Tier"].get<int>();
    EXPECT_GT(tier, 0);
    EXPECT_EQ(first["kingdom"]["tierUps"].get<int>(), tier) << "every tier came from this run's visits";
    EXPECT_GE(first["kingdom"]["castlePieces"].get<int>(), std::min(game::Macros::Band(tier), game::Macros::CastlePieces));

    // A second game on the same store opens the kingdom where the first one left it.
    const GameRun secondRun = RunGame("--headless --frames 3 --data-dir " + dir.path(), dir.path() + "/second.json");
    ASSERT_EQ(secondRun.status, 0) << secondRun.out;
    const nlohmann::json& second = secondRun.report;
    EXPECT_EQ(second["scene"], 0);
    EXPECT_EQ(second["macros"]["Tier"].get<int>(), tier);
    EXPECT_EQ(second["macros"]["Score"], first["macros"]["Score"]);
    EXPECT_EQ(second["kingdom"]["castlePieces"].get<int>(), std::min(game::Macros::Band(tier), game::Macros::CastlePieces));
}

} // namespace
