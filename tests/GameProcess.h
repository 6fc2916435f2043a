#pragma once
// The built game (GAME_EXE) run as a process of its own, for tests of the whole program.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

struct GameRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out;  // stdout and stderr together
    nlohmann::json report;  // discarded when no report was asked for, written or readable
};

// Runs a shell command line and collects what it prints.
inline GameRun RunCommand(const std::string& command) {
    GameRun r;
    r.report = nlohmann::json::value_t::discarded;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The game with `args` (shell-quoted where needed), after `env` (a prefix such as
// "env -u DISPLAY"); with a `report` path, --report it and read it back.
inline GameRun RunGame(const std::string& args, const std::string& report = "", const std::string& env = "") {
    GameRun r = RunCommand(env + " " + std::string(GAME_EXE) + " " + args + (report.empty() ? "" : " --report " + report));
    if (report.empty()) return r;
    std::ifstream in(report);
    r.report = nlohmann::json::parse(in, nullptr, false);
    return r;
}

// The pilot playing build index `scene` headless from its start for `seconds` with `seed`; the
// save store and the report in `folder`.
inline GameRun RunPilot(int scene, int seconds, int seed, const std::string& folder) {
    return RunGame("--headless --autopilot --scene " + std::to_string(scene) + " --seconds " + std::to_string(seconds) +
                       " --seed " + std::to_string(seed) + " --data-dir " + folder,
                   folder + "/report.json");
}
