#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshFile.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsFixture.h"

namespace {

using engine::navigation::NavMeshFile;

// A scene of a 20 m floor with a wall across it (when `wall`) and a surface, as scenes/a.json.
std::string SceneText(bool wall, const std::string& wallAt = "[0, 1, 0]", const std::string& surface = "") {
    std::string objects = R"({"name": "Surface", "components": [{"type": "NavMeshSurface")" + surface + R"(}]},
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})";
    if (wall)
        objects += R"(, {"name": "Wall", "transform": {"position": )" + wallAt +
                   R"(}, "components": [{"type": "BoxCollider", "size": [1, 2, 8]}]})";
    return R"({"kind": "scene", "objects": [)" + objects + "]}";
}

class NavMeshFileTest : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::RegisterNavigationTypes();
        Reopen();
    }
    void TearDown() override {
        navigation.reset();
        PhysicsTest::TearDown();
    }
    // A fresh world with physics and navigation.
    void Reopen() {
        navigation.reset();
        Restart();
        navigation = engine::InstallNavigation(*world);
    }
    // Writes the scene, loads it in a fresh world and says how many polygons its mesh has.
    int Open(const std::string& scene) {
        Write("scenes/a.json", scene);
        Reopen();
        EXPECT_TRUE(world->LoadSceneNow(0));
        return navigation->report().polygons;
    }
    // Bakes `scene` ahead, as the content tools do, and reads back what was written.
    NavMeshFile BakeAhead(const std::string& scene) {
        Open(scene);
        std::string said;
        EXPECT_TRUE(navigation->BakeAhead(said)) << said;
        NavMeshFile file;
        std::string problem;
        EXPECT_TRUE(file.Read(MeshPath(), problem)) << problem;
        return file;
    }
    std::string MeshPath() const { return assets.path() + "/scenes/a.navmesh"; }
    std::vector<char> MeshBytes() const {
        std::ifstream in(MeshPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteMeshBytes(const std::vector<char>& bytes) const {
        std::ofstream(MeshPath(), std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::unique_ptr<engine::NavigationSystem> navigation;
};

// The flat floor's mesh under the walled scene's fingerprint: a scene that opens with the flat
// mesh's polygons took the file instead of baking.
TEST_F(NavMeshFileTest, AMeshBakedAheadIsTakenWhileTheGroundIsWhatItWasBakedFrom) {
    const NavMeshFile flat = BakeAhead(SceneText(false));
    NavMeshFile walled = BakeAhead(SceneText(true));
    const int flatPolygons = Open(SceneText(false));
    const int walledPolygons = Open(SceneText(true));
    ASSERT_NE(flatPolygons, walledPolygons);
    EXPECT_EQ(navigation->bakedAheadProblem(), "");

    walled.mesh = flat.mesh;
    std::string problem;
    ASSERT_TRUE(walled.Write(MeshPath(), problem)) << problem;
    EXPECT_EQ(Open(SceneText(true)), flatPolygons);
    EXPECT_EQ(navigation->bakedAheadProblem(), "");
    EXPECT_FALSE(engine::Debug::Contains("navigation"));
}

// A scene without a mesh of its own bakes quietly; a stale or damaged one is logged as an error
// naming what changed and the command that rebuilds it, and the mesh is baked instead.
TEST_F(NavMeshFileTest, AStaleOrDamagedMeshIsRefusedWithWhatChangedAndTheSceneBakesItsOwn) {
    const int walledPolygons = Open(SceneText(true));
    EXPECT_GT(walledPolygons, 0);
    EXPECT_NE(navigation->bakedAheadProblem().find("there is none; rebuild it with tools/bake-navmesh"), std::string::npos);
    EXPECT_FALSE(engine::Debug::Contains("navigation"));

    struct Case {
        std::string name, scene;
        std::function<void(std::vector<char>&)> damage;
        std::string expected;
    } cases[] = {
        {"wall moved", SceneText(true, "[0, 1, 2]"), nullptr, "a corner of the ground at (-0.5, 0, -4) is now at (-0.5, 0, -2)"},
        {"wall gone", SceneText(false), nullptr, "it was baked from 24 triangles of ground, the scene has 12"},
        {"radius changed", SceneText(true, "[0, 1, 0]", R"(, "agentRadius": 0.3)"), nullptr, "the surface's settings have changed"},
        {"cut short", SceneText(true), [](std::vector<char>& b) { b.resize(b.size() / 2); }, "it is damaged (its checksum does not match)"},
        {"a byte flipped", SceneText(true), [](std::vector<char>& b) { b[b.size() - 40] ^= 0x10; }, "its checksum does not match"},
        {"not a mesh", SceneText(true), [](std::vector<char>& b) { b.assign({'{', '}'}); }, "it is not a navigation mesh"},
        {"another version", SceneText(true), [](std::vector<char>& b) { b[8] = 99; }, "written by another version of the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BakeAhead(SceneText(true));
        if (c.damage) {
            std::vector<char> bytes = MeshBytes();
            c.damage(bytes);
            WriteMeshBytes(bytes);
        }
        const int polygons = Open(c.scene);
        EXPECT_GT(polygons, 0);
        const std::string& problem = navigation->bakedAheadProblem();
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        EXPECT_NE(problem.find("rebuild it with tools/bake-navmesh"), std::string::npos) << problem;
        EXPECT_TRUE(engine::Debug::Contains("navigation: " + problem + " (baked now instead)"));
    }
}

// A checksum that holds over bytes Detour cannot take: refused all the same, never read past.
TEST_F(NavMeshFileTest, AMeshDetourCannotTakeIsRefused) {
    NavMeshFile file = BakeAhead(SceneText(true));
    for (const std::size_t keep : {std::size_t{0}, std::size_t{16}, file.mesh.size() - 4}) {
        SCOPED_TRACE(keep);
        NavMeshFile cut = file;
        cut.mesh.resize(keep);
        std::string problem;
        ASSERT_TRUE(cut.Write(MeshPath(), problem)) << problem;
        EXPECT_GT(Open(SceneText(true)), 0);
        EXPECT_NE(navigation->bakedAheadProblem().find("Detour could not take its mesh"), std::string::npos)
            << navigation->bakedAheadProblem();
    }
}

TEST(NavMeshFileDiffersTest, CornersWithinAMillimetreAreTheSameCorner) {
    NavMeshFile file;
    file.input.vertices = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    file.input.triangles = {0, 2, 1};
    engine::navigation::BakeInput now = file.input;
    now.vertices[4] += 0.0004f;
    EXPECT_EQ(file.Differs(now), "");
    now.vertices[4] += 0.01f;
    EXPECT_EQ(file.Differs(now), "a corner of the ground at (1, 0, 0) is now at (1, 0.0104, 0)");
    now = file.input;
    now.triangles = {0, 1, 2};
    EXPECT_EQ(file.Differs(now), "the ground's triangles are joined differently");
}

} // namespace
