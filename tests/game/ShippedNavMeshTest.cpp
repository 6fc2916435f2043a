// Every scene with a navigation surface opens on the mesh shipped beside it, in play as a round
// plays the scenes (each after the one before): the ground a run sees is what the mesh was baked
// from, so no opening bakes on the frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "game/GameWorld.h"

namespace {

TEST(ShippedNavMeshTest, EveryStageWithASurfaceOpensOnItsMeshBakedAhead) {
    TempDir data;
    gametest::GameWorld game(data.path());
    int surfaces = 0;
    for (int scene = 0; scene < game.world->SceneCount(); ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        game.world->LoadSceneAsync(scene);
        game.Frames(2);
        ASSERT_EQ(game.world->ActiveSceneIndex(), scene);
        if (!game.navigation->SceneSurface()) continue;
        ++surfaces;
        EXPECT_EQ(game.navigation->bakedAheadProblem(), "");
        EXPECT_GT(game.navigation->report().polygons, 0);
    }
    EXPECT_GE(surfaces, 2) << "stages 2 and 6 chase over the mesh";
    EXPECT_FALSE(engine::Debug::Contains("navigation:"));
}

} // namespace
