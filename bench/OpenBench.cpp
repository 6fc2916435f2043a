// Opening each scene of the build list headless: from the request to load it to its first frame
// done (the file read and checked, the old scene unloaded, the new one woken and started, its
// navigation mesh in place, the first physics step), with the store in memory. The budget is
// 5 ms for every scene. Each opening replaces the scene that played before it in the round: the
// kingdom follows the last stage, a stage the one before it (stage 1 the kingdom).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/GameWorld.h"

namespace {

// A store folder in memory where the machine has one, so that the kingdom's save at its opening
// measures the simulation, not the disk.
struct MemoryFolder {
    std::string path = (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) +
                       "/crown-open-XXXXXX";
    MemoryFolder() {
        if (!mkdtemp(path.data())) path.clear();
    }
    ~MemoryFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

void BM_OpenScene(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    MemoryFolder data;
    gametest::GameWorld game(data.path);
    const int before = scene == 0 ? game.world->SceneCount() - 1 : scene - 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.world->LoadSceneNow(before)) {
            state.SkipWithError("the scene before was refused");
            break;
        }
        game.Frames(2);
        game.world->LoadSceneAsync(scene);
        state.ResumeTiming();
        game.Frame();
    }
    state.counters["objects"] = static_cast<double>(game.world->ObjectCount());
    state.counters["nav_polygons"] = game.navigation->report().polygons;
}
BENCHMARK(BM_OpenScene)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
