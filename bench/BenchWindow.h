#pragma once
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/render/Window.h"

// A real window of the default 540 x 960 without vsync, so frames come as fast as they are made;
// null, with the benchmark skipped, where none opens (run bench/run under xvfb-run).
inline std::unique_ptr<engine::Window> OpenBenchWindow(benchmark::State& state) {
    std::string why;
    engine::WindowOptions options;
    options.vsync = false;
    auto window = engine::Window::Open(options, why);
    if (window && !window->MakeDevice(why)) window.reset();
    if (!window) state.SkipWithError(("no window: " + why + " (run bench/run under xvfb-run)").c_str());
    return window;
}
