// A field of turrets, one whole headless frame (every module the game installs): 100 turrets on a
// 10 x 10 grid (and 196, 400 on wider ones, for how the cost grows) track a target walking round
// the middle and fire every 0.2 s, so about 900 bullets are in flight per 100 turrets. The budget
// is 3 ms for 100. Shots pass through the turrets (one team) and expire; they come from the turrets' pools, so once warm no frame makes new objects.
// "allocs/frame" counts operator new per frame (Bullet's own aligned allocations for the collision
// object a parked bullet gets back when it joins the physics world again are not among them).
// The second case holds fire, for the cost of the field alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "PilotRun.h"
#include "TempDir.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/Time.h"
#include "game/GameWorld.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/BulletPool.h"
#include "game/enemies/Cannon.h"
#include "game/enemies/CannonHead.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// What the turrets aim at: it walks round the middle of the field at the heads' height, with no
// collider, so every bullet flies its whole life.
class BenchTarget : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl&) {}
    void Update() override {
        const float t = engine::Time::time();
        transform().SetPosition({10.0f * std::sin(t * 0.5f), 1.6f, 10.0f * std::cos(t * 0.5f)});
    }
};

void BM_TurretsFiring(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TempDir data;
    gametest::GameWorld game(data.path());
    engine::TypeRegistry::Get().Add<BenchTarget>("BenchTarget");
    const std::string path = data.path() + "/field.json";
    std::ofstream(path) << R"({"kind": "scene", "objects": [
        {"name": "Events", "components": [{"type": "GameEvent"}]},
        {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [300, 1, 300]}]},
        {"name": "Target", "tag": "Player", "components": [{"type": "BenchTarget"}]}]})";
    if (!game.world->LoadSceneFileNow(path)) {
        state.SkipWithError("the field was refused");
        return;
    }
    std::vector<std::string> problems;
    GameObject* cannon = game.world->templates().Find("Enemies/Cannon", problems);
    if (!cannon) {
        state.SkipWithError(problems.empty() ? "no cannon" : problems.front().c_str());
        return;
    }
    std::vector<engine::Handle<game::CannonHead>> heads;
    for (int i = 0; i < side * side; ++i) {
        const Vector3 at(8.0f * static_cast<float>(i % side - side / 2), 0.0f, 8.0f * static_cast<float>(i / side - side / 2));
        auto turret = engine::Instantiate(*cannon, at, engine::Quaternion::identity).GetComponent<game::Cannon>();
        turret->timer = 0.1f;
        turret->range = 1000.0f;
        turret->targetSeek = GameObject::FindWithTag("Player");
        turret->myHead->timerSet = state.range(1) ? 0.2f : 1e6f;
        heads.push_back(turret->myHead);
    }
    const auto inFlight = [&heads] {
        std::size_t n = 0;
        for (const auto& h : heads)
            if (h->bulletPool()) n += h->bulletPool()->pool().CountActive();
        return n;
    };
    for (int i = 0; i < 60 * 6; ++i) game.Frame();  // warm: every pool holds a bullet's lifetime of shots
    std::size_t frames = 0;
    const std::size_t before = benchcount::Allocations();
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    state.counters["turrets"] = static_cast<double>(heads.size());
    state.counters["bullets"] = static_cast<double>(inFlight());
    state.counters["allocs/frame"] = frames ? static_cast<double>(benchcount::Allocations() - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_TurretsFiring)->ArgNames({"side", "firing"})->Args({10, 1})->Args({14, 1})->Args({20, 1})->Args({10, 0})->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Stage 3 from its load to just past the finish (65 s of play) with the autopilot.
void BM_Stage3PilotRun(benchmark::State& state) { PilotRun(state, 3, 65); }
BENCHMARK(BM_Stage3PilotRun)->Unit(benchmark::kMillisecond);

} // namespace
