// Opening the kingdom: from the request to load scene 0 to its first frame done (drawn, in a
// window). Run only these with --benchmark_filter=Kingdom: the first one then meets the
// process's first load (sounds synthesised, glyphs baked), the others what a return visit costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <cstdio>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "BenchWindow.h"
#include "TempDir.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/GlDevice.h"
#include "engine/scene/SceneManager.h"
#include "game/GameWorld.h"
#include "game/core/RunStats.h"
#include "game/kingdom/EvaluateBounty.h"
#include "game/pilot/Autopilot.h"

namespace {

// The first opening in a process: what a player waits for when the game starts.
void BM_KingdomOpenFirstTime(benchmark::State& state) {
    TempDir data;
    gametest::GameWorld game(data.path());
    for (auto _ : state) {
        game.world->LoadSceneAsync(0);
        game.Frame();
    }
    state.counters["objects"] = static_cast<double>(game.world->ObjectCount());
}
BENCHMARK(BM_KingdomOpenFirstTime)->Unit(benchmark::kMillisecond)->Iterations(1);

// Coming back to the kingdom from a stage.
void BM_KingdomOpenHeadless(benchmark::State& state) {
    TempDir data;
    gametest::GameWorld game(data.path());
    game.world->LoadSceneNow(0);
    game.Frame();
    for (auto _ : state) {
        game.world->LoadSceneAsync(0);
        game.Frame();
    }
}
BENCHMARK(BM_KingdomOpenHeadless)->Unit(benchmark::kMillisecond);

// The same in a real 540 x 960 window, the frame drawn and presented (under xvfb-run where there
// is no display). `first_ms` is the first opening in the window, with its shaders and glyphs.
void BM_KingdomOpenWindowed(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    TempDir data;
    gametest::GameWorld game(data.path());
    engine::Screen::SetSize(window->width(), window->height());
    game.render->SetDevice(&window->device());
    const auto start = std::chrono::steady_clock::now();
    game.world->LoadSceneNow(0);
    game.Frame();
    window->Present();
    const double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
        game.world->LoadSceneAsync(0);
        game.Frame();
        window->Present();
    }
    state.counters["first_ms"] = first;
    game.render->SetDevice(nullptr);
}
BENCHMARK(BM_KingdomOpenWindowed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One frame of the kingdom once it stands (the evaluation over), headless.
void BM_KingdomFrame(benchmark::State& state) {
    TempDir data;
    gametest::GameWorld game(data.path());
    game.world->LoadSceneNow(0);
    game.Frames(120);
    for (auto _ : state) game.Frame();
}
BENCHMARK(BM_KingdomFrame)->Unit(benchmark::kMicrosecond);

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The pilot goes round the loop until it has won ten stages: kingdom, a stage, the next one,
// back to the kingdom with the bounty, a stage from the selector, ... `x_real_time` is simulated
// over wall time; `rss_mib_2` and `rss_mib_last` the process's memory on the second and the last
// arrival in the kingdom; `worst_frame_ms` the slowest frame of the whole loop, scene changes
// included (its scene `worst_frame_scene`, and `worst_frame_n` its number). Arg 0 keeps the store on /tmp (a
// kingdom visit's opening and each won stage are durable saves to disk, on the store's writer
// thread as in the app), arg 1 in /dev/shm (the simulation alone).
void BM_PilotLoopTenStages(benchmark::State& state) {
    const bool inMemory = state.range(0) == 1;
    for (auto _ : state) {
        std::string folder = (inMemory ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) + "/crown-bench-XXXXXX";
        if (!mkdtemp(folder.data())) {
            state.SkipWithError("no folder for the store");
            return;
        }
        std::vector<double> rss;
        long long frames = 0;
        double wall = 0.0;
        std::size_t objectsMost = 0;
        int won = 0, tierUps = 0;
        double worst = 0.0;
        long long worstFrame = 0;
        int worstScene = -1;
        {
            gametest::GameWorld game(folder);  // a fresh game
            game.store().SetSaveInBackground(true);  // as the app saves: no frame waits for the disk
            engine::UseSounds(std::string(ASSETS_DIR) + "/sounds")->MakeAllAheadOnFirstUse();  // as a headless game starts
            game::Autopilot pilot;
            game.input->SetPilot(&pilot);
            game.world->LoadSceneNow(0);
            int scene = -1;
            const auto start = std::chrono::steady_clock::now();
            while (game::RunStats::stagesWon < 10 && frames < 60LL * 60 * 30) {
                const auto before = std::chrono::steady_clock::now();
                game.Frame();
                ++frames;
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
                if (ms > worst) {
                    worst = ms;
                    worstFrame = frames;
                    worstScene = engine::SceneManager::ActiveSceneIndex();
                }
                objectsMost = std::max(objectsMost, game.world->ObjectCount());
                const int now = engine::SceneManager::ActiveSceneIndex();
                if (now == 0 && scene != 0) rss.push_back(ResidentMiB());
                scene = now;
            }
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            won = game::RunStats::stagesWon;
            tierUps = game::EvaluateBounty::tierUps;
            game.input->SetPilot(nullptr);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        state.counters["stages_won"] = won;
        state.counters["kingdom_visits"] = static_cast<double>(rss.size());
        state.counters["tier_ups"] = tierUps;
        state.counters["objects_most"] = static_cast<double>(objectsMost);
        state.counters["sim_s"] = static_cast<double>(frames) / 60.0;
        state.counters["x_real_time"] = static_cast<double>(frames) / 60.0 / wall;
        state.counters["worst_frame_ms"] = worst;
        state.counters["worst_frame_scene"] = worstScene;
        state.counters["worst_frame_n"] = static_cast<double>(worstFrame);
        if (rss.size() >= 2) {
            state.counters["rss_mib_2"] = rss[1];
            state.counters["rss_mib_last"] = rss.back();
        }
    }
}
BENCHMARK(BM_PilotLoopTenStages)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
