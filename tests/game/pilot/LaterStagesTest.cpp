#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/math/Random.h"
#include "game/GameWorld.h"
#include "game/core/RunStats.h"
#include "game/pilot/Autopilot.h"
#include "game/player/Player.h"
#include "game/player/SpawnPoint.h"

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

// A death past a checkpoint costs only the run since it: the hero comes back there, not at the
// start, and the pilot heads on along the course from it to the win.
TEST(LaterStagesTest, AfterADeathPastACheckpointTheHeroComesBackThereAndStillWins) {
    TempDir data;
    gametest::GameWorld game(data.path());
    game::Autopilot pilot;
    game.input->SetPilot(&pilot);
    ASSERT_TRUE(game.world->LoadSceneFileNow(std::string(ASSETS_DIR) + "/scenes/Stage4.json"));
    engine::Random::InitState(1);
    auto* hero = game.FindComponent<game::Player>("Hero");
    ASSERT_NE(hero, nullptr);
    int frames = 0;
    for (; frames < 100 * 60 && hero->transform().position().z < 205.0f; ++frames) game.Frame();
    ASSERT_GE(hero->transform().position().z, 205.0f) << "never got past the narrow path";
    const float checkpointZ = hero->pointSpawn->transform().position().z;
    EXPECT_GT(checkpointZ, 150.0f) << "the spawn point moved up the course";
    EXPECT_LT(checkpointZ, 205.0f);

    const int won = game::RunStats::stagesWon, deaths = game::RunStats::deaths;
    hero->Hurt(100.0f, engine::Vector3::zero);
    for (int i = 0; i < 70 && !hero->HasHealth(); ++i) game.Frame();
    ASSERT_TRUE(hero->HasHealth()) << "respawned within the second";
    EXPECT_NEAR(hero->transform().position().z, checkpointZ, 0.5f);
    for (; frames < 160 * 60 && game::RunStats::stagesWon == won; ++frames) game.Frame();
    game.input->SetPilot(nullptr);
    EXPECT_EQ(game::RunStats::stagesWon, won + 1) << "not won after the respawn";
    EXPECT_EQ(game::RunStats::deaths, deaths + 1);
}

// Off the course over its walls (the jump off a ledge can carry the hero out): the hero falls out
// of sight, dies far below (under the valley, or under the finale's sky islands) and is back at its
// spawn point, not falling for ever.
TEST(LaterStagesTest, AHeroThatLeavesTheCourseDiesFarBelowAndComesBack) {
    for (const char* stage : {"Stage1", "Stage2", "Stage3", "Stage4", "Stage5", "Stage6"}) {
        SCOPED_TRACE(stage);
        TempDir data;
        gametest::GameWorld game(data.path());
        ASSERT_TRUE(game.world->LoadSceneFileNow(std::string(ASSETS_DIR) + "/scenes/" + stage + ".json"));
        game.Frame();
        auto* hero = game.FindComponent<game::Player>("Hero");
        ASSERT_NE(hero, nullptr);
        const engine::Vector3 spawn = hero->pointSpawn->transform().position();
        const int deaths = game::RunStats::deaths;
        hero->Teleport(spawn + engine::Vector3(40.0f, 0.0f, 60.0f));  // beside the lane, over nothing
        int frames = 0;
        for (; frames < 10 * 60 && game::RunStats::deaths == deaths; ++frames) game.Frame();
        EXPECT_EQ(game::RunStats::deaths, deaths + 1) << "still falling after 10 s";
        for (int i = 0; i < 70 && !hero->HasHealth(); ++i) game.Frame();
        ASSERT_TRUE(hero->HasHealth());
        EXPECT_LT((hero->transform().position() - spawn).magnitude(), 1.0f);
    }
}

} // namespace
