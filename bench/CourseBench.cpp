// A ring emitter dropping for ten minutes of play (headless, 60 frames a second, every module the
// game installs), the way a long chase would stress it: bursts of a ring every frame (more out
// than the pool keeps idle), pauses in which they all expire, and the hero collecting some, which
// makes the pool clone new ones. Counters: the most idle rings the pool ever held (its limit is
// 100), the world's objects and the process's resident memory after the first minute and at the
// end (flat when nothing leaks).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "PilotRun.h"
#include "TempDir.h"
#include "engine/scene/World.h"
#include "game/GameWorld.h"
#include "game/course/DropMobile.h"
#include "game/course/Emitter.h"
#include "game/player/Player.h"

namespace {

// Resident set size in kB, from /proc (0 where there is none).
double ResidentKb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0.0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BM_RingEmitterTenMinutes(benchmark::State& state) {
    TempDir data;
    gametest::GameWorld game(data.path());
    const std::string path = data.path() + "/rings.json";
    std::ofstream(path) << R"({"kind": "scene", "objects": [
        {"name": "Events", "components": [{"type": "GameEvent"}]},
        {"id": "spawn", "name": "Spawn", "transform": {"position": [4, 0, 0]}, "components": [{"type": "SpawnPoint"}]},
        {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"id": "rig", "template": "Rings/Emitter", "set": [
          {"object": "Emitter", "component": "DollyCart", "fields": {"speed": 0}},
          {"object": "Emitter", "component": "Emitter", "fields": {"objectPlayer": {"object": "hero"}, "timerSpawnMax": 0, "valueTime": 2}}]},
        {"id": "hero", "template": "Hero", "transform": {"position": [4, 0, 0]},
         "set": [{"component": "Player", "fields": {"pointSpawn": {"object": "spawn"}}}]}]})";
    if (!game.world->LoadSceneFileNow(path)) {
        state.SkipWithError("the emitter's stage was refused");
        return;
    }
    game.Frame();
    auto emitter = game.FindComponent<game::Emitter>("Emitter");
    auto hero = game.FindComponent<game::Player>("Hero");
    if (!emitter || !hero) {
        state.SkipWithError("no emitter or hero");
        return;
    }
    engine::Handle<game::Emitter> live(emitter);
    constexpr int kFrames = 10 * 60 * 60, kMinute = 60 * 60;
    std::size_t idleMax = 0;
    double objectsMinute = 0, rssMinute = 0, objectsEnd = 0, rssEnd = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames && live; ++frame) {
            // Three seconds on, five off: a burst of 180 rings, then all of them parked.
            live->SwitchOn = frame % 480 < 180;
            // Every half second the hero picks up the newest ring out.
            if (frame % 30 == 0)
                for (engine::GameObject* root : game.world->RootObjects())
                    if (root->activeSelf() && root->GetComponent<game::DropMobile>()) {
                        root->transform().SetPosition(hero->transform().position() + engine::Vector3(0, 1, 0));
                        break;
                    }
            game.Frame();
            idleMax = std::max(idleMax, live->poolRings.CountInactive());
            // Compared at the same moment of the cycle: a minute in, and the last cycle.
            if (frame % 480 != 240) continue;
            if (frame == kMinute) {
                objectsMinute = static_cast<double>(game.world->ObjectCount());
                rssMinute = ResidentKb();
            }
            objectsEnd = static_cast<double>(game.world->ObjectCount());
            rssEnd = ResidentKb();
        }
    }
    state.counters["idle_max"] = static_cast<double>(idleMax);
    state.counters["objects_1min"] = objectsMinute;
    state.counters["objects_10min"] = objectsEnd;
    state.counters["rss_kb_1min"] = rssMinute;
    state.counters["rss_kb_10min"] = rssEnd;
    state.counters["collected"] = live ? hero->power / live->valueEssense : 0.0f;
}
BENCHMARK(BM_RingEmitterTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

// 80 s of stage 4 or 5 played by the autopilot (the pilot wins either in a little over a minute,
// and the win panel runs on); the aim is 300 times real time or more.
void BM_LaterStagePilot(benchmark::State& state) { PilotRun(state, static_cast<int>(state.range(0)), 80); }
BENCHMARK(BM_LaterStagePilot)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
