// The light rune over the real stages: one stage at a time holds it, hidden in one of its light
// cubes from the stage's start; collecting it moves it to another stage.
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "game/GameWorld.h"
#include "game/core/Macros.h"
#include "game/course/LightRune.h"

namespace {

int Runes(const gametest::GameWorld& game) {
    int n = 0;
    for (engine::GameObject* root : game.world->RootObjects()) n += static_cast<int>(root->GetComponentsInChildren<game::LightRune>().size());
    return n;
}

TEST(LitStageTest, EachStageHoldsTheRuneInOneOfItsCubesOnlyWhileItIsTheLitStage) {
    TempDir data;
    gametest::GameWorld game(data.path());
    const int stages = game.world->SceneCount();
    for (int stage = 1; stage < stages; ++stage) {
        for (const int lit : {stage, stage % (stages - 1) + 1}) {
            SCOPED_TRACE("stage " + std::to_string(stage) + ", lit " + std::to_string(lit));
            game::Macros::LightStage = lit;
            ASSERT_TRUE(game.world->LoadSceneNow(stage));
            game.Frames(2);
            ASSERT_EQ(Runes(game), lit == stage ? 1 : 0);
            if (lit != stage) continue;
            engine::GameObject* rune = nullptr;
            for (engine::GameObject* root : game.world->RootObjects())
                for (const auto& r : root->GetComponentsInChildren<game::LightRune>()) rune = &r->gameObject();
            const engine::Transform* cube = rune->transform().parent();
            ASSERT_NE(cube, nullptr) << "it stays where the template put it: no cube to hide in";
            EXPECT_EQ(cube->gameObject().tag(), "LightCube");
        }
    }
}

} // namespace
