#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/data/DataLoader.h"
#include "game/GameWorld.h"

namespace {

// The hero's sound list is indexed by number ([0] hurt, [1] turned back, [2] aegis spent): a
// stage that places the hero with fewer clips is refused, naming the field where it set it.
TEST(HeroDataTest, AHeroPlacedWithTooFewClipsIsRefusedAtTheSetting) {
    TempDir data;
    gametest::GameWorld game(data.path());
    struct Case {
        const char* clips;
        bool loads;
    };
    for (const Case& c : {Case{R"(["hurt", "turned_back", "aegis"])", true}, Case{R"(["hurt", "turned_back"])", false}, Case{"[]", false}}) {
        SCOPED_TRACE(c.clips);
        const std::string scene = R"({"kind": "scene", "objects": [{"name": "Hero", "template": "Hero", "set": [
            {"component": "Player", "fields": {"sfxClip": )" + std::string(c.clips) + "}}]}]}";
        std::vector<std::string> problems;
        const bool loaded = engine::DataLoader::LoadText(*game.world, scene, "stage.json", engine::FileKind::Scene, problems).has_value();
        EXPECT_EQ(loaded, c.loads);
        if (c.loads) continue;
        EXPECT_TRUE(std::ranges::any_of(problems, [](const std::string& p) {
            return p.starts_with("stage.json: $.objects[0].set[0].fields.sfxClip: 3 clips") && p.find("(Player.sfxClip on 'Hero')") != std::string::npos;
        })) << (problems.empty() ? "" : problems.front());
    }
}

} // namespace
