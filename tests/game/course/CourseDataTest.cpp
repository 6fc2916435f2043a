// Course elements whose lists must agree are refused at load, each problem at the field's path.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/DataLoader.h"
#include "tests/game/course/CourseFixture.h"

namespace {

// One scene that must not load, and the problem expected for it.
struct BadFile {
    const char* name;
    std::string component;  // the one component of the scene's object "Target"
    const char* path;
    // Only a fragment; it may stand anywhere in the problem's text.
    const char* message;
};

// Wraps the component text in a scene of three objects whose order fixes the expected paths:
// Target is third, so its problems start at $.objects[2]. The text is pasted between the brackets
// of the component list and may hold several components separated by commas. The ring r carries a
// trigger collider, which the last checkpoint case relies on; the centre c has no components.
std::string Scene(const std::string& component) {
    return R"({"kind": "scene", "objects": [{"id": "c", "name": "Centre"},
      {"id": "r", "name": "Ring", "transform": {"position": [3, 0, 0]}, "components": [{"type": "SphereCollider", "isTrigger": true}]},
      {"name": "Target", "components": [)" + component + "]}]}";
}

class CourseDataTest : public coursetest::CourseTest {};

TEST_F(CourseDataTest, ListsThatDisagreeAreRefusedAtLoad) {
    // The index after components is the position of the component at fault: the emitter follows a
    // path and a cart, so it is components[2], and the checkpoint after its solid box is
    // components[1]. In the last case the ring's collider is a trigger, so what gets it refused is
    // that it sits on another object than the checkpoint.
    const BadFile cases[] = {
        {"bullseye without a centre", R"({"type": "FinishBullseye", "Point": [], "SFX": [], "multi": []})",
         "$.objects[2].components[0].Point", "at least one point, the centre of the target (FinishBullseye.Point on 'Target')"},
        {"bullseye with a clip short", R"({"type": "FinishBullseye", "Point": [{"object": "c"}, {"object": "r"}], "SFX": ["finish_zone"], "multi": [1, 2]})",
         "$.objects[2].components[0].SFX", "a clip for each of the 2 zones"},
        {"bullseye with a multiplier short", R"({"type": "FinishBullseye", "Point": [{"object": "c"}, {"object": "r"}], "SFX": ["finish_zone", "finish"], "multi": [1]})",
         "$.objects[2].components[0].multi", "a multiplier for each of the 2 zones"},
        {"spawner without orbs", R"({"type": "SpawnerPowerUps", "Item": [], "point": {"object": "c"}})",
         "$.objects[2].components[0].Item", "at least one orb template"},
        {"spawner selecting past its list", R"({"type": "SpawnerPowerUps", "Item": [{"template": "Pickups/OrbPower"}], "select": 1, "point": {"object": "c"}})",
         "$.objects[2].components[0].select", "an index into Item, below 1"},
        {"spawner item that is no orb", R"({"type": "SpawnerPowerUps", "Item": [{"template": "Pickups/SpawnerPad"}], "point": {"object": "c"}})",
         "$.objects[2].components[0].Item[0]", "has none"},
        {"emitter whose ring cannot be launched", R"({"type": "BezierPath"}, {"type": "DollyCart", "path": {"object": "Target"}},
            {"type": "Emitter", "objectRing": {"template": "Pickups/OrbPower"}, "myCenter": {"object": "c"}, "posClear": {"object": "r"},
             "myCart": {"object": "Target"}, "modelGlow": {"object": "c"}, "modelCore": {"object": "r"}})",
         "$.objects[2].components[2].objectRing", "a ring template that carries a DropMobile (Emitter.objectRing on 'Target')"},
        {"checkpoint on a solid collider", R"({"type": "BoxCollider"}, {"type": "Checkpoint", "myTrigger": {"object": "Target"}})",
         "$.objects[2].components[1].myTrigger", "a trigger collider on the checkpoint's own object, for the hero to pass through (Checkpoint.myTrigger on 'Target')"},
        {"checkpoint passed through another object", R"({"type": "Checkpoint", "myTrigger": {"object": "r"}})",
         "$.objects[2].components[0].myTrigger", "a trigger collider on the checkpoint's own object"},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        // New for each case, so a problem left by an earlier scene cannot satisfy a later check.
        std::vector<std::string> problems;
        const auto loaded = engine::DataLoader::LoadText(*game.world, Scene(bad.component), "bad.json", std::nullopt, problems);
        EXPECT_FALSE(loaded);
        const std::string at = std::string("bad.json: ") + bad.path;
        // One problem must match both the place and the fragment; others may be reported beside
        // it. The path is compared as a prefix, so one ending in Item would also fit Item[0], and
        // the fragment tells them apart.
        EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) { return p.starts_with(at) && p.find(bad.message) != std::string::npos; }))
            << "expected " << at << ": ..." << bad.message << "\ngot: " << (problems.empty() ? "nothing" : problems.front());
    }
    // The counterpart that must load, with two zones, two clips and three multipliers. It also
    // shows that the surrounding scene is not what gets the other cases refused.
    std::vector<std::string> problems;
    EXPECT_TRUE(engine::DataLoader::LoadText(*game.world,
                                             Scene(R"({"type": "FinishBullseye", "Point": [{"object": "c"}, {"object": "r"}], "SFX": ["finish_zone", "finish"], "multi": [1, 2, 3]})"),
                                             "good.json", std::nullopt, problems))
        << "longer lists than the zones are fine";
}

} // namespace
