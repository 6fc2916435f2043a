#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

#include "TempDir.h"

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

// Stage 3 teaches ranged danger: a player who only steers wins it, and the weapons, fighting by
// themselves, destroy both turrets and knock out runners crossing the plaza.
TEST(StageThreeRunTest, ThePilotWinsItDestroyingTheTurretsAndKnockingOutRunners) {
    for (int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir dir;
        std::string out;
        const nlohmann::json r = Play("--scene 3 --seconds 65 --seed " + std::to_string(seed), dir, out);
        ASSERT_FALSE(r.is_discarded()) << out;
        EXPECT_EQ(r["stages_won"], 1) << r.dump(1);
        EXPECT_EQ(r["deaths"], 0);
        const auto& enemies = r["enemies"];
        EXPECT_EQ(enemies.value("turretsDestroyed", 0), 2) << enemies.dump();
        EXPECT_GE(enemies.value("runnersKnockedOut", 0), 1) << enemies.dump();
    }
}

} // namespace
