#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/math/Random.h"
#include "game/GameWorld.h"
#include "game/core/RunStats.h"
#include "game/pilot/Autopilot.h"
#include "game/player/Player.h"

namespace {

// Stages 4 and 5 played through by the pilot, headless, from the first frame to the win panel:
// every element on the way (trampolines, the teleport, the front line, the narrow path, sigils
// with the aegis, loop carts; medals, the ring emitter and the border) is met as a player meets
// it. A stage that cannot be won, or that kills a player who keeps to its line, fails here.
TEST(LaterStagesTest, ThePilotWinsStagesFourAndFiveWithoutDyingForEverySeed) {
    for (const char* stage : {"Stage4", "Stage5"}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(stage) + ", seed " + std::to_string(seed));
            TempDir data;
            gametest::GameWorld game(data.path());
            game::Autopilot pilot;
            game.input->SetPilot(&pilot);
            ASSERT_TRUE(game.world->LoadSceneFileNow(std::string(ASSETS_DIR) + "/scenes/" + stage + ".json"));
            engine::Random::InitState(seed);
            const int won = game::RunStats::stagesWon, deaths = game::RunStats::deaths;
            int frames = 0;
            for (; frames < 100 * 60 && game::RunStats::stagesWon == won; ++frames) game.Frame();
            game.input->SetPilot(nullptr);
            EXPECT_EQ(game::RunStats::stagesWon, won + 1) << "not won in 100 s";
            EXPECT_EQ(game::RunStats::deaths, deaths);
            EXPECT_GT(frames, 45 * 60) << "a stage lasts about a minute";
            const auto* hero = game.FindComponent<game::Player>("Hero");
            ASSERT_NE(hero, nullptr);
            EXPECT_GT(hero->power, 1000.0f);
        }
    }
}

} // namespace
