/*
 * Runs the edit pass on scene files and checks both the settled world and the bytes left on disk.
 * One scene is settled, written back, loaded again and passed a second time, which must change
 * nothing; another is refused and must stay as it was. The steps of the first test depend on each
 * other: the settled objects are described before their world is destroyed, and the later worlds
 * read the file that the first pass wrote.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DecorFixture.h"
#include "engine/app/EditPass.h"
#include "engine/data/DataWriter.h"
#include "game/course/SnapInPos.h"
#include "game/course/StickToBlock.h"

namespace decortest {
namespace {

using engine::Vector3;

// Gives an empty string when the file cannot be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Three posts over ground of three heights, a flag to snap onto its pole, a cloud over nothing
// and a sign that no tool touches.
const char* const kScene = R"({"name": "Low", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
{"name": "Mid", "layer": "Ground", "transform": {"position": [6, 1, 0]}, "components": [{"type": "BoxCollider", "size": [4, 2, 4]}]},
{"name": "High", "layer": "Ground", "transform": {"position": [12, 1.75, 0]}, "components": [{"type": "BoxCollider", "size": [4, 3.5, 4]}]},
{"name": "Tree", "transform": {"position": [0, 8, 0.25]}, "components": [{"type": "StickToBlock", "layer": ["Ground"]}, {"type": "BoxCollider"}]},
{"name": "Rock", "transform": {"position": [6, 9, 0], "scale": [2, 2, 2]}, "components": [{"type": "StickToBlock", "layer": ["Ground"], "offset": 0.5}]},
{"name": "Lamp", "transform": {"position": [12, 5, 0]}, "components": [{"type": "StickToBlock", "layer": ["Ground"], "offset": 2}]},
{"name": "Pole", "transform": {"position": [3, 4, 9]}},
{"name": "Flag", "components": [{"type": "SnapInPos", "snapPos": {"object": "Pole"}, "Snap": true}]},
{"name": "Cloud", "transform": {"position": [40, 30, 0]}, "components": [{"type": "StickToBlock", "layer": ["Ground"]}]},
{"name": "Sign",   "transform": {"position": [1.5, 0.5, 2]}, "components": [{"type": "SnapInPos"}]})";

// A post ends at the top of the ground below it plus its offset, which is 1 when the scene gives
// none. Tree gets 0 + 1, Rock 2 + 0.5 and Lamp 3.5 + 2, so Lamp rises from 5 to 5.5. Rock's scale
// of 2 does not change its offset, and Tree's own box is not on the Ground layer, so it does not
// stop the probe.
TEST_F(DecorTest, TheEditPassSettlesEachPostAtItsOffsetAndWritesBackOnlyWhatMoved) {
    const std::string path = Write(kScene);
    const engine::EditResult result = engine::RunEditPass(*game->world, path);
    for (const auto& l : result.lines) SCOPED_TRACE(l);
    ASSERT_TRUE(result.loaded);
    EXPECT_TRUE(result.settled);
    EXPECT_TRUE(result.written);
    // Cloud counts although its position stays the same, because its hitpoint is set.
    EXPECT_EQ(result.moved, 5) << "three posts, the flag and the cloud's probe";

    struct Case {
        const char* name;
        Vector3 at;
    } const cases[] = {{"Tree", {0, 1, 0.25f}}, {"Rock", {6, 2.5f, 0}}, {"Lamp", {12, 5.5f, 0}}, {"Flag", {3, 4, 9}}, {"Cloud", {40, 30, 0}}};
    for (const Case& c : cases) EXPECT_EQ(T(c.name).position(), c.at) << c.name;
    EXPECT_EQ(game->FindComponent<game::StickToBlock>("Cloud")->hitpoint, Vector3(40, 20, 0)) << "nothing below: the probe's end";
    EXPECT_EQ(game->FindComponent<game::StickToBlock>("Lamp")->hitpoint, Vector3(12, 3.5f, 0));
    EXPECT_FALSE(game->FindComponent<game::SnapInPos>("Flag")->Snap);

    const std::string written = ReadAll(path);
    // The three spaces after Sign's name would not survive writing the whole file anew, so finding
    // them proves that this object's text was carried over as it stood.
    EXPECT_NE(written.find(R"({"name": "Sign",   "transform": {"position": [1.5, 0.5, 2]}, "components": [{"type": "SnapInPos"}]})"),
              std::string::npos)
        << "what did not move keeps its very bytes:\n" << written;
    EXPECT_NE(written.find(R"("transform": {"position": [6, 2.5, 0], "scale": [2, 2, 2]})"), std::string::npos) << written;
    EXPECT_NE(written.find(R"({"name": "Flag", "transform": {"position": [3, 4, 9]}, "components": [{"type": "SnapInPos", "snapPos": {"object": "Pole"}, "Snap": false}]})"),
              std::string::npos)
        << "a transform the file left out is added after the name:\n" << written;

    // Loaded again, the file gives the same objects with the same fields as the settled scene.
    std::vector<std::string> settled;
    for (engine::GameObject* root : game->world->RootObjects()) settled.push_back(engine::Describe(*root));
    game.reset();
    game.emplace(data.path() + "/save2");
    // Edit mode goes on before the load, since in play StickToBlock removes itself.
    game->world->SetEditMode(true);
    ASSERT_TRUE(game->world->LoadSceneFileNow(path));
    std::vector<std::string> reloaded;
    for (engine::GameObject* root : game->world->RootObjects()) reloaded.push_back(engine::Describe(*root));
    EXPECT_EQ(reloaded, settled);

    // A second pass finds everything in place and leaves the file alone.
    game.reset();
    game.emplace(data.path() + "/save3");
    // The file now holds Snap as false and each post at its offset, so the same rules give the
    // same values and there is nothing to write.
    const engine::EditResult again = engine::RunEditPass(*game->world, path);
    EXPECT_TRUE(again.settled);
    EXPECT_EQ(again.moved, 0);
    EXPECT_FALSE(again.written);
    EXPECT_EQ(ReadAll(path), written);
}

TEST_F(DecorTest, ARefusedFileIsLeftAloneByTheEditPass) {
    const std::string path = Write(R"({"name": "Post", "components": [{"type": "StickToBlock", "offset": "high"}]})");
    const std::string before = ReadAll(path);
    const engine::EditResult result = engine::RunEditPass(*game->world, path);
    EXPECT_FALSE(result.loaded);
    // Stops the test here when there is no line, as the next check reads the first one.
    ASSERT_FALSE(result.lines.empty());
    EXPECT_NE(result.lines[0].find("$.objects[0].components[0].offset"), std::string::npos) << result.lines[0];
    EXPECT_EQ(ReadAll(path), before);
}

} // namespace
} // namespace decortest
