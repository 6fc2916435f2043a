#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/GameWorld.h"
#include "game/core/CombatTally.h"
#include "game/core/GameEvent.h"
#include "game/core/Macros.h"
#include "game/core/RunStats.h"
#include "game/kingdom/Castle.h"
#include "game/kingdom/EvaluateBounty.h"
#include "game/services/ManagerAudio.h"
#include "game/services/StartAnalytics.h"

namespace {

// Every value the game keeps for a run, as a fresh game has it.
void ExpectAFreshGame() {
    EXPECT_EQ(game::Macros::Difficulty, 1);
    EXPECT_EQ(game::Macros::Tier, 1);
    EXPECT_EQ(game::Macros::Score, 0);
    EXPECT_EQ(game::Macros::ScoreFill, 0);
    EXPECT_EQ(game::Macros::ScoreBounty, 0);
    EXPECT_EQ(game::Macros::ScoreMultiplier, 1.0f);
    EXPECT_EQ(game::Macros::LightStage, -1);
    EXPECT_EQ(game::RunStats::stagesWon, 0);
    EXPECT_EQ(game::RunStats::deaths, 0);
    EXPECT_EQ(game::RunStats::playerOn + game::RunStats::playerOff + game::RunStats::playerStart, 0);
    EXPECT_EQ(game::RunStats::Current(), nullptr);
    EXPECT_TRUE(game::CombatTally::kinds().empty());
    EXPECT_EQ(game::CombatTally::dealt() + game::CombatTally::taken(), 0.0);
    EXPECT_EQ(game::EvaluateBounty::tierUps, 0);
    EXPECT_TRUE(game::EvaluateBounty::titlesShown.get().empty());
    EXPECT_EQ(game::Castle::piecesShown, 0);
    EXPECT_FALSE(game::ManagerAudio::instance);
    EXPECT_FALSE(game::StartAnalytics::instance);
    EXPECT_FALSE(game::GameEvent::current);
}

// Two games in a row in one process, each on its own world: the second starts as fresh as the
// first, with nothing reset by hand in between.
TEST(GameStateTest, EachWorldIsAFreshGame) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("game " + std::to_string(run + 1));
        TempDir data;
        gametest::GameWorld world(data.path());
        ExpectAFreshGame();
        game::Macros::ScoreBounty = 5000;  // as won stages leave it: two tiers' worth

        ASSERT_TRUE(world.world->LoadSceneNow(0));
        world.Frames(400);
        ASSERT_TRUE(game::ManagerAudio::instance) << "the kingdom's audio manager";
        EXPECT_TRUE(game::StartAnalytics::instance);
        EXPECT_EQ(game::EvaluateBounty::tierUps, 2);
        EXPECT_EQ(game::Macros::Tier, 2);
        game::CombatTally::Spawned("Stickman");
        ++game::RunStats::stagesWon;
        game::Macros::LightStage = 3;
    }
}

} // namespace
