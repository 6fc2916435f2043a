#pragma once
#include <benchmark/benchmark.h>

// Build index `scene` played by the autopilot from its load for `seconds`, headless, in a game
// world with every module the game installs; each iteration loads the stage afresh with a fresh
// pilot (one that has seen a win would head back to the kingdom). Counters: `x_real_time`, how
// many times faster than the player's clock it plays; per run, `stages_won` and `knocked_out`.
void PilotRun(benchmark::State& state, int scene, int seconds);
