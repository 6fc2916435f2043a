#include "game/stage/LabelFit.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "tests/game/stage/StageWorld.h"

namespace {

// A world-space bar keeps out of the player's way: no bigger on screen than it is 8 m off, and
// gone while it stands between the camera and the hero over the hero's figure.
TEST(LabelFitTest, ABarNearTheCameraStaysSmallAndNeverCoversTheHero) {
    stagetest::StageWorld stage;
    stage.Scene("Kingdom.json", "");
    stage.Scene("StageA.json", R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 2, -8]}, "components": [{"type": "Camera"}]},
        {"name": "Hero", "tag": "Player", "transform": {"position": [0, 0, 0]}},
        {"name": "Bar", "transform": {"position": [6, 1, 2], "scale": [0.01, 0.01, 0.01]}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "RectTransform", "sizeDelta": [160, 60]}, {"type": "LabelFit"}]})");
    ASSERT_TRUE(stage.Load(1));
    engine::Transform& bar = stage.Find("Bar")->transform();
    struct Case {
        const char* name;
        engine::Vector3 at;
        float scale;
    } cases[] = {
        {"far off to the side", {6, 1, 2}, 0.01f},
        {"4 m from the camera, to the side", {2.5f, 2, -4.8f}, 0.01f * 4.0f / 8.0f},
        {"between the camera and the hero, over it", {0, 1.5f, -3}, 0.0f},
        {"behind the hero", {0, 1.5f, 4}, 0.01f},
    };
    for (const Case& c : cases) {
        bar.SetPosition(c.at);
        stage.Frame();
        const float distance = (c.at - engine::Vector3(0, 2, -8)).magnitude();
        const float expected = c.scale > 0.0f && distance < 8.0f ? 0.01f * distance / 8.0f : c.scale;
        EXPECT_NEAR(bar.localScale().x, expected, 1e-4f) << c.name;
    }
}

} // namespace
