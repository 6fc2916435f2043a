#include "game/stage/CourseProgress.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameWorld.h"
#include "game/player/Player.h"
#include "tests/game/stage/StageWorld.h"

namespace {

// The slim bar under the health bar fills as the hero nears the finish, its mark riding along,
// and goes back with a hero that comes back at the start.
TEST(CourseProgressTest, TheBarFillsAsTheHeroNearsTheFinish) {
    TempDir data;
    gametest::GameWorld game(data.path());
    ASSERT_TRUE(game.world->LoadSceneFileNow(std::string(ASSETS_DIR) + "/scenes/Stage1.json"));
    game.Frames(2);
    auto* progress = game.FindComponent<game::CourseProgress>("Course");
    auto* hero = game.FindComponent<game::Player>("Hero");
    ASSERT_TRUE(progress && hero);
    ASSERT_TRUE(progress->gameObject().activeInHierarchy());
    EXPECT_NEAR(progress->share, 0.0f, 0.01f);
    const engine::Vector3 finish = engine::GameObject::FindWithTag(game::CourseProgress::FinishTag)->transform().position();
    const engine::Vector3 start = hero->transform().position();
    hero->Teleport(start + (finish - start) * 0.5f + engine::Vector3(0.0f, 3.0f, 0.0f));
    game.Frames(1);
    EXPECT_NEAR(progress->share, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(progress->myBar->fillAmount, progress->share);
    EXPECT_FLOAT_EQ(progress->myMarker->anchorMin.x, progress->share);
    hero->Hurt(100.0f, engine::Vector3::zero);
    game.Frames(70);
    EXPECT_NEAR(progress->share, 0.0f, 0.01f) << "back at the start";
}

// A scene without a finish target (or without a hero) has no way to measure: no bar.
TEST(CourseProgressTest, WithoutAFinishTheBarHides) {
    stagetest::StageWorld stage;
    stage.Scene("Kingdom.json", "");
    stage.Scene("StageA.json", stagetest::kStageBasics);
    ASSERT_TRUE(stage.Load(1));
    engine::GameObject& hud = stage.Place("HUD/GameCanvas");
    stage.Frame();
    EXPECT_FALSE(stage.Find("Course")->activeSelf());
    EXPECT_TRUE(hud.activeSelf());
}

} // namespace
