/*
 * Checks the turret and runner data by loading it with the engine rather than by reading the
 * files. Good templates must be found without problems, every numbered stage must end up with
 * turrets that hold the hero as target, and small broken scenes must be refused with a message
 * naming the exact field. Each test gets a new game world over its own temporary folder, so
 * templates and scenes loaded by one test do not carry into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/data/DataLoader.h"
#include "engine/scene/TemplateStore.h"
#include "game/GameWorld.h"
#include "game/core/IHero.h"
#include "game/enemies/Cannon.h"

namespace {

// The turrets' and runners' files as the game loads them.
class TurretDataTest : public ::testing::Test {
protected:
    // The world is held in an optional so that it can be built here, once the temporary folder
    // exists, and dropped in TearDown while that folder is still there.
    void SetUp() override { game.emplace(data.path()); }
    void TearDown() override { game.reset(); }
    TempDir data;
    std::optional<gametest::GameWorld> game;
};

TEST_F(TurretDataTest, EveryTurretAndRunnerTemplateLoads) {
    for (const char* name : {"Enemies/Bullet", "Enemies/Cannon", "Enemies/Bouncer", "Enemies/DamageZone", "Enemies/RunnerModel",
                             "Enemies/Runner", "Enemies/RunnerLanes"}) {
        // Find reports what went wrong through this list. The message below prints its first
        // entry, and only after checking that there is one, since front() on an empty vector is
        // undefined.
        std::vector<std::string> problems;
        EXPECT_TRUE(game->world->templates().Find(name, problems)) << name << ": " << (problems.empty() ? "" : problems.front());
    }
}

// Wherever a stage lists its turrets, before or after its hero, and whether or not it ties them to
// the hero, every turret watches the hero from the stage's first frames: it fights the hero's
// first life and pays when wrecked.
TEST_F(TurretDataTest, EveryTurretOfEveryStageWatchesTheHeroFromItsFirstFrames) {
    int turrets = 0;
    // Starts at 1, so scene 0 is left out.
    for (int stage = 1; stage < game->world->SceneCount(); ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_TRUE(game->world->LoadSceneNow(stage));
        game->Frames(2);
        const engine::Handle<engine::GameObject> hero = game::FindHero();
        ASSERT_TRUE(hero);
        for (engine::GameObject* root : game->world->RootObjects()) {
            // Searches below each root as well, because a turret may be nested inside other stage
            // objects.
            for (const auto& cannon : root->GetComponentsInChildren<game::Cannon>()) {
                EXPECT_EQ(cannon->targetSeek, hero) << cannon->transform().position().z;
                ++turrets;
            }
        }
    }
    // Without this floor the test would pass when no turret was found at all, since the comparison
    // inside the loops would never run.
    EXPECT_GE(turrets, 5) << "stages 3 and 6 have turrets";
}

// Lists, indices and numbers the steps depend on, which the file alone shows wrong.
TEST_F(TurretDataTest, ABrokenListIndexOrJumpSpeedIsRefusedAtLoadWithItsField) {
    struct Bad {
        const char* name;
        const char* components;  // of the file's only object, "it"; the last one is at fault
        // Counts from the trigger BoxCollider that the wrapper text puts first as component 0. A
        // case's own first component is therefore 1, and a LaneSpawner listed after a BezierPath
        // is 2.
        int index;               // of the component at fault
        const char* path;
        const char* message;
    };
    const Bad cases[] = {
        {"a lane spawner without paths", R"({"type": "LaneSpawner", "Peon": [{"template": "Enemies/Runner"}]})", 1, "Path",
         "at least one starting path"},
        {"a lane spawner without runners", R"({"type": "BezierPath"}, {"type": "LaneSpawner", "Path": [{"object": "it"}]})", 2,
         "Peon", "at least one runner template"},
        {"a lane spawner's runner index past its list",
         R"({"type": "BezierPath"}, {"type": "LaneSpawner", "Path": [{"object": "it"}], "Peon": [{"template": "Enemies/Runner"}], "selectPeon": 1})",
         2, "selectPeon", "an index into Peon, 0 to 0, not 1"},
        {"a lane spawner's runner without a mover",
         R"({"type": "BezierPath"}, {"type": "LaneSpawner", "Path": [{"object": "it"}], "Peon": [{"template": "Enemies/Bullet"}]})", 2,
         "Peon[0]", "a runner template with a PathOrk on its root"},
        {"a runner that never covers its jump",
         R"({"type": "Rigidbody"}, {"type": "Ork", "Meshes": [{"template": "Enemies/RunnerModel"}]}, {"type": "PathOrk", "myOrk": {"object": "it"}, "myBody": {"object": "it"}})",
         3, "jumpspeed", "a jump speed above 0"},
        {"a runner body without a model", R"({"type": "Ork", "Meshes": []})", 1, "Meshes", "at least one model template"},
        {"a bouncer with one look",
         R"({"type": "Bouncer", "Spawn": {"object": "it"}, "Bullet": {"template": "Enemies/Bullet"}, "target": [{"object": "it"}]})", 1,
         "target", "two looks"},
        {"a bouncer firing what is no bullet",
         R"({"type": "Bouncer", "Spawn": {"object": "it"}, "Bullet": {"template": "Enemies/RunnerModel"}, "target": [{"object": "it"}, {"object": "it"}]})",
         1, "Bullet", "a bullet template that carries a Bullet"},
        {"a turret head firing what is no bullet",
         R"({"type": "CannonHead", "Bullet": {"template": "Enemies/RunnerModel"}, "Root": {"object": "it"}, "Spawn": {"object": "it"}, "Neutral": {"object": "it"}})",
         1, "Bullet", "a bullet template that carries a Bullet"},
        {"a cannon without its destruction sound",
         R"({"type": "CannonHead", "Bullet": {"template": "Enemies/Bullet"}, "Root": {"object": "it"}, "Spawn": {"object": "it"}, "Neutral": {"object": "it"}},
            {"type": "AudioSource"}, {"type": "RectTransform"}, {"type": "Image"}, {"type": "CanvasHealth", "myBar": {"object": "it"}, "Text": {"object": "text"}},
            {"type": "Cannon", "myHead": {"object": "it"}, "hpBar": {"object": "it"}, "myAudio": {"object": "it"}, "sfxClip": []})",
         6, "sfxClip", "the destruction sound"},
    };
    // Loading these here keeps their first load out of the object counts compared in the loop
    // below.
    std::vector<std::string> loaded;
    for (const char* name : {"Enemies/Runner", "Enemies/Bullet"})  // templates stay once loaded
        ASSERT_TRUE(game->world->templates().Find(name, loaded));
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Wraps the case's components into a complete scene. The object "it" carries the trigger
        // collider and the components under test, which may refer back to "it"; the second object
        // supplies the label that the cannon case's CanvasHealth points to.
        const std::string text = std::string(R"({"kind": "scene", "objects": [{"id": "it", "name": "It", "components": [
            {"type": "BoxCollider", "isTrigger": true}, )") + bad.components +
                                 R"(]}, {"id": "text", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
        std::vector<std::string> problems;
        const std::size_t objects = game->world->ObjectCount();
        EXPECT_FALSE(engine::DataLoader::LoadText(*game->world, text, "bad.json", std::nullopt, problems));
        // For the runner index case this gives "bad.json: $.objects[0].components[2].selectPeon",
        // so a message about the right field on the wrong component does not count.
        const std::string at = "bad.json: $.objects[0].components[" + std::to_string(bad.index) + "]." + bad.path;
        // One matching entry is enough, as a broken file may report further problems. The place
        // must open the message and the explanation may stand anywhere after it.
        EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) {
            return p.starts_with(at) && p.find(bad.message) != std::string::npos;
        })) << (problems.empty() ? "no problem reported" : problems.front());
        // A refused file must leave nothing half built in the world, which also lets the next case
        // start from the same state.
        EXPECT_EQ(game->world->ObjectCount(), objects);
    }
}

} // namespace
