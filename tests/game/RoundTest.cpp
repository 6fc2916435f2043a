// The whole game as a player meets it, headless: the pilot from the kingdom through every stage
// of the build list and back, with the run report's count of the component types each scene used.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "TempDir.h"
#include "game/GameWorld.h"

namespace {

// Every concrete component type of the game's own (not the engine's, not the tests').
std::set<std::string> GameTypes() {
    TempDir save;
    gametest::GameWorld world(save.path());  // registers the engine's types, then the game's
    std::set<std::string> names;
    for (const auto& t : engine::TypeRegistry::Get().Types())
        if (t->create && std::string(t->cppType.name()).starts_with("N4game")) names.insert(t->name);
    return names;
}

TEST(RoundTest, ThePilotPlaysEveryStageFromTheKingdomAndBackAndEveryComponentTypeIsUsed) {
    const MemoryDir data;  // each kingdom visit and won stage saves durably
    const GameRun round = RunGame("--headless --scene 0 --autopilot --seconds 750 --data-dir " + data.path(), data.path() + "/round.json");
    ASSERT_EQ(round.status, 0) << round.out;
    const nlohmann::json& r = round.report;
    ASSERT_TRUE(r.is_object());

    std::ifstream projectFile(std::string(ASSETS_DIR) + "/project.json");
    const nlohmann::json project = nlohmann::json::parse(projectFile, nullptr, false);
    const int sceneCount = static_cast<int>(project["scenes"].size());
    ASSERT_GE(sceneCount, 7) << "the kingdom and six stages";

    // Without a death, a tally in a stage is a win panel's: every stage was won.
    EXPECT_EQ(r["deaths"].get<int>(), 0);
    std::set<int> won;
    int kingdomVisits = 0;
    for (const auto& scene : r["scenes"]) {
        if (scene["components"].contains("TextScore")) won.insert(scene["scene"].get<int>());
        if (scene["scene"] == 0) kingdomVisits = scene["visits"].get<int>();
    }
    for (int i = 1; i < sceneCount; ++i) EXPECT_TRUE(won.count(i)) << "stage " << i << " was never won";
    EXPECT_GE(kingdomVisits, sceneCount) << "back in the kingdom after every stage";
    EXPECT_EQ(r["audio"].value("finish", 0), r["stages_won"].get<int>()) << "every win sounds";
    // Every win shows in the castle: the first won stage raises its first piece at the next
    // visit, and it grows a piece at a time, never by more than one in a visit.
    std::vector<int> pieces;
    for (const auto& visit : r["visits"]) {
        const std::string line = visit.get<std::string>();
        const std::size_t at = line.find(" castle pieces");
        if (!line.starts_with("kingdom: ") || at == std::string::npos) continue;
        pieces.push_back(std::stoi(line.substr(line.rfind(' ', at - 1) + 1)));
    }
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], 0) << "a fresh castle";
    EXPECT_EQ(pieces[1], 1) << "the first won stage raises the first piece";
    for (std::size_t i = 1; i < pieces.size(); ++i) EXPECT_LE(pieces[i] - pieces[i - 1], 1) << "visit " << i;
    EXPECT_GE(pieces.back(), 3) << "a piece every two or three stages";

    std::set<std::string> used;
    for (const auto& name : r["component_types_used"]) used.insert(name.get<std::string>());
    for (const std::string& type : GameTypes()) EXPECT_TRUE(used.count(type)) << type << " is in no scene of the round";
}

// Brawlers start at a random object tagged "SpawnPoint": were the hero's own spawn marker tagged
// so, a stage's brawlers would appear on the hero's start (and on every checkpoint it moves to)
// instead of where the course places them.
TEST(RoundTest, NoStageTagsTheHerosSpawnMarkerAsABrawlerStart) {
    std::ifstream projectFile(std::string(ASSETS_DIR) + "/project.json");
    const nlohmann::json project = nlohmann::json::parse(projectFile, nullptr, false);
    ASSERT_TRUE(project.is_object());
    for (const auto& scene : project["scenes"]) {
        const std::string path = std::string(ASSETS_DIR) + "/" + scene.get<std::string>();
        std::ifstream in(path);
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(file.is_object()) << path;
        for (const auto& object : file.value("objects", nlohmann::json::array())) {
            bool marker = false;
            for (const auto& c : object.value("components", nlohmann::json::array())) marker = marker || c.value("type", "") == "SpawnPoint";
            EXPECT_FALSE(marker && object.value("tag", "") == "SpawnPoint") << path << ": " << object.value("name", "");
        }
    }
}

} // namespace
