/*
 * Feeds the loader broken stage data and checks that it refuses each piece with a problem naming
 * the exact JSON path and the reason. Hud damages a copy of the shipped HUD template, ManagerScene
 * builds a small scene around a few manager fields, and the table of BadFile cases runs both
 * through DataLoader::LoadText.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/game/stage/StageWorld.h"

namespace {

nlohmann::json HudTemplate() {
    std::ifstream in(std::string(ASSETS_DIR) + "/templates/HUD/GameCanvas.json");
    return nlohmann::json::parse(in);
}

// The HUD as the game ships it, with `change` applied to its GameCanvas.
std::string Hud(const std::function<void(nlohmann::json& canvas)>& change) {
    nlohmann::json hud = HudTemplate();
    // Reaches the GameCanvas by position; the test first asserts that this slot still holds one,
    // so a reordered template fails there with a clear cause.
    change(hud["objects"][0]["components"][2]);
    return hud.dump();
}

// `fields` follows a comma inside the Manager component, so it must hold at least one member and
// no trailing comma.
std::string ManagerScene(const std::string& fields) {
    return R"({"kind": "scene", "objects": [{"name": "Manager", "components": [{"type": "Manager", "theLight": {"template": "HUD/PopupText"},
        "thePlayer": {"object": "Hero"}, "mycanvas": {"object": "HUD"}, )" + fields + R"(}]},
      {"name": "HUD", "template": "HUD/GameCanvas"}, {"name": "Hero", "template": "Hero"}]})";
}

struct BadFile {
    const char* name;
    std::string json;
    const char* path;
    const char* message;
};

// The hero addresses six icon slots and the manager its death sound by number, without asking.
TEST(StageDataTest, StageFilesThatWouldLeadTheGameOutOfItsListsAreRefused) {
    ASSERT_EQ(HudTemplate()["objects"][0]["components"][2]["type"], "GameCanvas");
    // With two clips the valid indexes are 0 and 1, so 2 is the first one refused. The last case
    // sets no index: the default sfxDeath of 1 already lies outside an empty list.
    const BadFile files[] = {
        {"five icons", Hud([](nlohmann::json& c) { c["powIcon"].erase(5); }), "$.objects[0].components[2].powIcon",
         "a list of 6 icons, one per power-up slot, not 5 (GameCanvas.powIcon on 'HUD')"},
        {"an icon without its overlay", Hud([](nlohmann::json& c) { c["powIcon"][2] = {{"object", "back"}}; }),
         "$.objects[0].components[2].powIcon[2]", "an icon carrying a PowerIcon"},
        {"death sound past the list", ManagerScene(R"("SFX": ["finish", "death"], "sfxDeath": 2)"),
         "$.objects[0].components[0].sfxDeath", "an index into SFX's 2 clips, not 2 (Manager.sfxDeath on 'Manager')"},
        {"finish sound past the list", ManagerScene(R"("SFX": ["finish", "death"], "sfxFinish": 2)"),
         "$.objects[0].components[0].sfxFinish", "an index into SFX's 2 clips, not 2 (Manager.sfxFinish on 'Manager')"},
        {"no sounds at all", ManagerScene(R"("SFX": [])"), "$.objects[0].components[0].sfxDeath", "an index into SFX's 0 clips, not 1"},
    };
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.name);
        stagetest::StageWorld stage;
        std::vector<std::string> problems;
        const auto loaded = engine::DataLoader::LoadText(*stage.world, bad.json, "bad.json", std::nullopt, problems);
        EXPECT_FALSE(loaded);
        const std::string at = std::string("bad.json: ") + bad.path + ": ";
        // One file may raise several problems, so any match will do. `at` ends in a colon, which
        // keeps powIcon from matching powIcon[2].
        EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) {
            return p.starts_with(at) && p.find(bad.message) != std::string::npos;
        })) << (problems.empty() ? "no problems" : problems.front());
    }
}

} // namespace
