// A minute of stage 1 played by the autopilot, headless, with every module the game installs: the
// whole frame (physics, the hero, pickups, gates, HUD, cameras, sound on the silent device). One
// iteration loads the stage and steps 3600 frames of 1/60 s. Counters: how many times faster than
// real time a minute plays (the aim is 300 or more), stages won (the pilot reaches the finish in
// that minute) and the process's peak resident memory (the aim is under 150 MB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "TempDir.h"
#include "game/GameWorld.h"
#include "game/core/RunStats.h"
#include "game/pilot/Autopilot.h"

namespace {

// Peak resident set size in MB, from /proc (0 where there is none).
double PeakResidentMb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
    std::fclose(f);
    return kb / 1024.0;
}

void BM_Stage1PilotMinute(benchmark::State& state) {
    TempDir data;
    gametest::GameWorld game(data.path());
    game::Autopilot pilot;
    game.input->SetPilot(&pilot);
    const int wonBefore = game::RunStats::stagesWon;
    for (auto _ : state) {
        game.world->LoadSceneNow(1);
        for (int frame = 0; frame < 3600; ++frame) game.Frame();
    }
    game.input->SetPilot(nullptr);
    state.counters["x_real_time"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["stages_won"] = static_cast<double>(game::RunStats::stagesWon - wonBefore) / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = PeakResidentMb();
}
BENCHMARK(BM_Stage1PilotMinute)->Unit(benchmark::kMillisecond);

} // namespace
