/*
 * Plays a stage at 60 frames to the simulated second. One game world serves all iterations, so
 * wins and knock-outs add up across them and are divided by the iteration count at the end.
 */
#include "PilotRun.h"

#include "TempDir.h"
#include "game/GameWorld.h"
#include "game/core/CombatTally.h"
#include "game/core/RunStats.h"
#include "game/pilot/Autopilot.h"

void PilotRun(benchmark::State& state, int scene, int seconds) {
    TempDir data;
    gametest::GameWorld game(data.path());  // a fresh game: nothing won or knocked out yet
    for (auto _ : state) {
        game::Autopilot pilot;
        game.input->SetPilot(&pilot);
        if (!game.world->LoadSceneNow(scene)) {
            state.SkipWithError("the stage was refused");
            break;
        }
        for (int frame = 0; frame < seconds * 60; ++frame) game.Frame();
        // The pilot is destroyed with this iteration, so the input must let go of its pointer
        // first.
        game.input->SetPilot(nullptr);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(seconds * runs, benchmark::Counter::kIsRate);
    state.counters["stages_won"] = static_cast<double>(game::RunStats::stagesWon) / runs;
    state.counters["knocked_out"] = static_cast<double>(game::CombatTally::knockedOut()) / runs;
}
