// A minute of stage 1 played by the autopilot (PilotRun.h): the whole frame (physics, the hero,
// pickups, gates, HUD, cameras, sound on the silent device). The aim is 300 times real time or
// more, the stage won in that minute, and the process's peak resident memory under 150 MB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "PilotRun.h"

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
    PilotRun(state, 1, 60);
    state.counters["peak_MB"] = PeakResidentMb();
}
BENCHMARK(BM_Stage1PilotMinute)->Unit(benchmark::kMillisecond);

} // namespace
