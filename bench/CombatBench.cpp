// A crowded fight, one whole headless frame (every module the game installs): brawlers chasing
// the hero over a 200 m stage while 200 ring shots are in flight. The budget is 4 ms with 300
// brawlers; the 600 case says how it grows. And stage 2 played through by the autopilot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "PilotRun.h"
#include "TempDir.h"
#include "engine/math/Random.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/Time.h"
#include "game/GameWorld.h"
#include "game/enemies/Stickman.h"
#include "game/player/RingShot.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The hero's stand-in: runs round a circle in the middle of the stage, so the crowd keeps
// re-planning.
class BenchRunner : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl&) {}
    void Update() override {
        const float t = engine::Time::time();
        transform().SetPosition({6.0f * std::sin(t * 0.8f), 0.0f, 100.0f + 6.0f * std::cos(t * 0.8f)});
    }
};

void BM_BrawlersChasingWithRingShots(benchmark::State& state) {
    const int brawlers = static_cast<int>(state.range(0));
    constexpr int shotsInFlight = 200;
    TempDir data;
    gametest::GameWorld game(data.path());
    engine::TypeRegistry::Get().Add<BenchRunner>("BenchRunner");

    const std::string path = data.path() + "/crowd.json";
    std::ofstream(path) << R"({"kind": "scene", "objects": [
        {"name": "Events", "components": [{"type": "GameEvent"}]},
        {"name": "Surface", "components": [{"type": "NavMeshSurface", "layers": ["Ground"]}]},
        {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 100]}, "components": [{"type": "BoxCollider", "size": [24, 1, 204]}]},
        {"name": "Hero", "tag": "Player", "layer": "Player", "components": [
          {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
          {"type": "BenchRunner"}]}]})";
    if (!game.world->LoadSceneFileNow(path)) {
        state.SkipWithError("the crowd's stage was refused");
        return;
    }
    std::vector<std::string> problems;
    GameObject* brawler = game.world->templates().Find("Enemies/Stickman", problems);
    GameObject* shot = game.world->templates().Find("Weapons/RingShot", problems);
    if (!brawler || !shot) {
        state.SkipWithError(problems.empty() ? "templates missing" : problems.front().c_str());
        return;
    }
    engine::Random::InitState(1);
    std::vector<engine::Handle<game::Stickman>> crowd;
    for (int i = 0; i < brawlers; ++i) {
        const Vector3 at(engine::Random::Range(-10.0f, 10.0f), 0.0f, engine::Random::Range(2.0f, 198.0f));
        auto copy = engine::Instantiate(*brawler, at, engine::Quaternion::identity).GetComponent<game::Stickman>();
        copy->healthMax = 1e9f;  // the shots hurt but never knock out: the crowd stays whole
        crowd.push_back(copy);
    }
    std::vector<engine::Handle<game::RingShot>> flying;
    const auto topUp = [&] {
        std::erase_if(flying, [](const auto& s) { return !s; });
        while (static_cast<int>(flying.size()) < shotsInFlight) {
            const auto& target = crowd[static_cast<std::size_t>(engine::Random::Range(0, brawlers))];
            const Vector3 from(engine::Random::Range(-10.0f, 10.0f), 1.2f, engine::Random::Range(2.0f, 198.0f));
            auto copy = engine::Instantiate(*shot, from, engine::Quaternion::identity).GetComponent<game::RingShot>();
            copy->SetShot(&target->transform(), from, Vector3::forward, 1, 1.0f);
            flying.push_back(copy);
        }
    };
    for (int i = 0; i < 240; ++i) {  // the crowd on its way in
        topUp();
        game.Frame();
    }
    for (auto _ : state) {
        topUp();
        game.Frame();
    }
    state.counters["brawlers"] = static_cast<double>(GameObject::FindGameObjectsWithTag("Enemy").size());
    state.counters["shots"] = static_cast<double>(flying.size());
}
// A fixed count of frames after a fixed warm-up, so every run measures the same stretch of the fight.
BENCHMARK(BM_BrawlersChasingWithRingShots)->Arg(300)->Arg(600)->Iterations(240)->Unit(benchmark::kMillisecond);

// Stage 2 from its load to just past the finish (75 s of play) with the autopilot.
void BM_Stage2PilotRun(benchmark::State& state) { PilotRun(state, 2, 75); }
BENCHMARK(BM_Stage2PilotRun)->Unit(benchmark::kMillisecond);

} // namespace
