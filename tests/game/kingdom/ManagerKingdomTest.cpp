#include "game/kingdom/ManagerKingdom.h"

#include <gtest/gtest.h>

#include "game/GameWorld.h"
#include "engine/ui/Button.h"

namespace {

class ManagerKingdomTest : public ::testing::Test {
protected:
    TempDir data;
    gametest::GameWorld game{data.path()};
};

// The way the pilot goes: the adventure button once the evaluation is over, then a stage.
TEST_F(ManagerKingdomTest, TheKingdomsFirstStageButtonLoadsStageOne) {
    ASSERT_TRUE(game.world->LoadSceneNow(0));
    game.Frames(70);
    auto* adventure = game.FindComponent<engine::Button>("Adventure");
    ASSERT_NE(adventure, nullptr);
    adventure->Press();
    game.Frame();
    auto* button = game.FindComponent<engine::Button>("Stage 1");
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_TRUE(engine::Debug::Contains("go to stage"));
    game.Frame();
    EXPECT_EQ(game.world->ActiveSceneIndex(), 1);
}

// The play button beside "Adventure!" comes with it and starts the first stage through GameStart.
TEST_F(ManagerKingdomTest, ThePlayButtonBesideAdventureStartsTheFirstStage) {
    ASSERT_TRUE(game.world->LoadSceneNow(0));
    game.Frame();
    engine::GameObject* start = game.Find("Game Start");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(game.Find("Quick Start")->activeInHierarchy()) << "hidden while the bounty counts";
    game.Frames(70);
    ASSERT_TRUE(game.Find("Quick Start")->activeInHierarchy());
    EXPECT_FALSE(start->activeSelf());
    game.FindComponent<engine::Button>("Quick Start")->Press();
    EXPECT_TRUE(start->activeSelf());
    game.Frames(2);
    EXPECT_EQ(game.world->ActiveSceneIndex(), 1);
}

} // namespace
