// Opening the kingdom: from the request to load scene 0 to its first frame done (drawn, in a
// window). Run only these with --benchmark_filter=Kingdom: the first one then meets the
// process's first load (sounds synthesised, glyphs baked), the others what a return visit costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Window.h"
#include "game/GameWorld.h"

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
    std::string why;
    engine::WindowOptions options;
    options.vsync = false;
    auto window = engine::Window::Open(options, why);
    if (!window) {
        state.SkipWithError(("no window: " + why + " (run bench/run under xvfb-run)").c_str());
        return;
    }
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

} // namespace
