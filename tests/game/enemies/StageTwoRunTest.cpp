#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

#include "TempDir.h"
#include "game/GameWorld.h"
#include "game/stage/Manager.h"

namespace {

// The game itself, headless, played by its pilot; the run's report.
nlohmann::json Play(const std::string& args, const TempDir& dir, std::string& out) {
    const std::string report = dir.path() + "/report.json";
    const std::string command =
        std::string(GAME_EXE) + " --headless --autopilot --data-dir " + dir.path() + " --report " + report + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return nlohmann::json::value_t::discarded;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return nlohmann::json::value_t::discarded;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

// Stage 2 teaches the fight: a player who only steers wins it, and the weapons, fighting by
// themselves, knock out a brawler of each kind and the power enemy on the way.
TEST(StageTwoRunTest, ThePilotWinsItWithAKnockOutOfEachKind) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir dir;
        std::string out;
        const nlohmann::json r = Play("--scene 2 --seconds 80 --seed " + std::to_string(seed), dir, out);
        ASSERT_FALSE(r.is_discarded()) << out;
        EXPECT_EQ(r["stages_won"], 1) << r.dump(1);
        EXPECT_EQ(r["deaths"], 0);
        const auto& enemies = r["enemies"];
        for (const char* kind : {"Stickman", "Zombie", "Enemy"})
            EXPECT_GE(enemies.value(std::string(kind) + ".knockedOut", 0), 1) << kind << " in " << enemies.dump();
        EXPECT_GT(r["damage"]["dealt"].get<float>(), 0.0f);
        // Won, the bounty waits for the kingdom, which the pilot goes back to after the next load.
        EXPECT_GT(r["macros"]["ScoreBounty"].get<int>() + r["macros"]["Score"].get<int>(), 0);
    }
}

// A won stage 1 leads to stage 2, and a won stage 2 to the next stage of the build list, or
// back to stage 1 when it is the last; never to the kingdom.
TEST(StageTwoRunTest, AWonStageOneLeadsToStageTwoAndAWonStageTwoOn) {
    TempDir dir;
    gametest::GameWorld game(dir.path());
    const int scenes = game.world->SceneCount();
    for (const int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(game.world->LoadSceneNow(stage));
        game.Frames(2);
        game.FindComponent<game::Manager>("Manager")->Finish();
        game.Frames(11 * 60);
        EXPECT_EQ(game.world->ActiveSceneIndex(), stage + 1 < scenes ? stage + 1 : 1);
    }
}

} // namespace
