/*
 * Checks that bad physics values in scene and project data are reported with the path of the
 * value, the rule it broke and what was found. Two helpers wrap a fragment of JSON in a minimal
 * scene or project, load it and return the problems. The test then compares each single line with
 * the expected text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/data/DataLoader.h"
#include "engine/data/ProjectFile.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace {

// What a sensor of the game declares: a layer mask.
class MaskProbe : public engine::Behaviour {
public:
    engine::LayerMask mask;
    static void Reflect(engine::TypeDecl& d) { d.Field("mask", &MaskProbe::mask); }
};

// Loads a scene holding one object, "A", whose component list is the given JSON, without its
// brackets. The text comes from memory, and "s.json" only names it. The types are registered
// before loading and again on each call, so registering must bear being repeated.
std::vector<std::string> SceneProblems(const std::string& components) {
    engine::ProjectSettings s;
    s.layers[8] = "Ground";
    engine::World world(s, &engine::DataLoader::Shared());
    engine::RegisterPhysicsTypes();
    engine::TypeRegistry::Get().Add<MaskProbe>("PhysicsDataMaskProbe");
    std::vector<std::string> problems;
    engine::DataLoader::LoadText(world, R"({"kind": "scene", "objects": [{"name": "A", "components": [)" + components + "]}]}",
                                 "s.json", engine::FileKind::Scene, problems);
    return problems;
}

// Unlike the scene helper this one goes through real files. The given text follows a comma, so it
// must be a complete member and cannot be empty. Each stream is a temporary that closes at the end
// of its statement, so both files are written out before the load.
std::vector<std::string> ProjectProblems(const std::string& extra) {
    TempDir dir;
    std::ofstream(dir.path() + "/s.json") << R"({"kind": "scene", "objects": []})";
    std::ofstream(dir.path() + "/project.json")
        << R"({"kind": "project", "scenes": ["s.json"], "layers": ["Default", "", "", "", "", "", "", "", "Ground"], )" << extra << "}";
    engine::ProjectSettings s;
    std::vector<std::string> problems;
    engine::LoadProjectSettings(dir.path() + "/project.json", s, problems);
    return problems;
}

TEST(PhysicsDataTest, BadValuesAreRefusedWithTheirPath) {
    struct Case {
        const char* name;
        std::vector<std::string> problems;
        // The helpers run while this table is being built, so all the loads are done before the
        // first check.
        std::string expected;  // the one problem line, after the file name
    } cases[] = {
        {"a capsule with a negative radius", SceneProblems(R"({"type": "CapsuleCollider", "radius": -1})"),
         "$.objects[0].components[0].radius: a number of at least 0 expected, not -1 (CapsuleCollider.radius on 'A')"},
        {"a box with a negative size", SceneProblems(R"({"type": "BoxCollider", "size": [1, -2, 1]})"),
         "$.objects[0].components[0].size: no negative part expected, not [1, -2, 1] (BoxCollider.size on 'A')"},
        {"a body without mass", SceneProblems(R"({"type": "Rigidbody", "mass": 0})"),
         "$.objects[0].components[0].mass: a number of at least 0.001 expected, not 0 (Rigidbody.mass on 'A')"},
        {"a mover's slope past upright", SceneProblems(R"({"type": "CharacterMover", "slopeLimit": 120})"),
         "$.objects[0].components[0].slopeLimit: a number from 0 to 90 expected, not 120 (CharacterMover.slopeLimit on 'A')"},
        {"a mask naming no layer", SceneProblems(R"({"type": "PhysicsDataMaskProbe", "mask": ["Ground", "Grund"]})"),
         "$.objects[0].components[0].mask[1]: a layer name of the project expected, not 'Grund' (PhysicsDataMaskProbe.mask on 'A')"},
        {"an unknown layer in the matrix", ProjectProblems(R"("ignoreLayerCollisions": [["Ground", "Grund"]])"),
         "$.ignoreLayerCollisions[0][1]: a layer named in \"layers\" expected, not 'Grund'"},
        {"a matrix entry that is not a pair", ProjectProblems(R"("ignoreLayerCollisions": [["Ground"]])"),
         "$.ignoreLayerCollisions[0]: a pair of layer names expected"},
    };
    for (const Case& c : cases) {
        // Exactly one problem is wanted: none would mean the value was accepted, and more that one
        // mistake was reported repeatedly. Stopping here also keeps front() off an empty list.
        ASSERT_EQ(c.problems.size(), 1u) << c.name;
        const std::string& line = c.problems.front();
        // Cuts after the first ": ", which removes the file name and, for projects, a temporary
        // path that the expected text could not know. Later colons in the message stay.
        EXPECT_EQ(line.substr(line.find(": ") + 2), c.expected) << c.name;
    }
    // A mask may mix names and numbers, and 3 is accepted although the settings here give that
    // layer no name.
    EXPECT_EQ(SceneProblems(R"({"type": "PhysicsDataMaskProbe", "mask": ["Ground", 3]})"), std::vector<std::string>{});
}

} // namespace
