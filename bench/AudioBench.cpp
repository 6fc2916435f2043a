/*
 * Times two separate audio costs: making the whole sound library from its folder, and a burst of
 * one-shots followed by one audio step. Both keep console output off, and the burst needs no sound
 * card.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/World.h"

namespace {

// Every sound of assets/sounds made from its file, as at start-up (budget: 50 ms in all).
void BM_SynthesiseEverySound(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    std::size_t made = 0;
    for (auto _ : state) {
        // Built anew in each iteration, so no pass can reuse clips held by an earlier library; its
        // destruction is timed as well.
        engine::SoundLibrary library(std::string(ASSETS_DIR) + "/sounds");
        std::vector<std::string> problems;
        made = library.LoadAll(problems);
        benchmark::DoNotOptimize(made);
    }
    state.counters["clips"] = static_cast<double>(made);
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

// 1,000 one-shots started in one frame on the silent device, and the frame's audio step
// (budget: 1 ms).
void BM_ThousandOneShotsInOneFrame(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    engine::RegisterAudioTypes();
    engine::World world;
    engine::AudioSystem audio(world, std::make_unique<engine::SilentDevice>(), "none");
    auto* source = world.CreateGameObject("Speaker").AddComponent<engine::AudioSource>().Get();
    auto clip = std::make_shared<engine::AudioClip>("hit", 44100, std::vector<std::int16_t>(4410));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Pitch climbs from 0.9 to about 1.1 (0.9 + 0.0002 x 999), so the shots are not
            // identical.
            source->pitch = 0.9f + 0.0002f * static_cast<float>(i);
            source->PlayOneShot(clip);
        }
        audio.Step(1.0f / 60.0f);
        // Stopping the source and clearing the device's record are left untimed; without them each
        // iteration would start with the leftovers of the one before.
        state.PauseTiming();
        source->Stop();
        audio.silentDevice()->ClearPlayed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThousandOneShotsInOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
