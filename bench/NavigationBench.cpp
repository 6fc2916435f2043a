/*
 * Times the two main navigation costs on a generated stage: baking its surface, and stepping a
 * crowd of agents over the baked mesh. The stage builds a world with physics and navigation
 * installed, then fills it with colliders from a fixed random seed. It does not bake by itself, so
 * each benchmark calls the bake, and the crowd is added only after that.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

using engine::Vector3;

// A stage: a ground box `length` x `width` and `obstacles` boxes of 1-3 m standing on it.
struct Stage {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::PhysicsSystem> physics;
    std::unique_ptr<engine::NavigationSystem> navigation;
    // Not owned: the component belongs to the world and the pointer dies with it.
    engine::NavMeshSurface* surface = nullptr;

    Stage(float length, float width, int obstacles) {
        engine::Debug::SetConsole(false);
        engine::Time::Reset();
        // A fixed seed gives the same obstacles in each run, so timings compare like with like.
        engine::Random::InitState(3);
        world = std::make_unique<engine::World>();
        physics = engine::InstallPhysics(*world);
        navigation = engine::InstallNavigation(*world);
        // The centre lies half the box's height below zero, which puts the top of the ground at y
        // = 0.
        Box({0, -0.5f, 0}, {width, 1, length});
        for (int i = 0; i < obstacles; ++i) {
            const Vector3 size(engine::Random::Range(1.0f, 3.0f), engine::Random::Range(1.0f, 3.0f), engine::Random::Range(1.0f, 3.0f));
            // Half the height as y stands the box on the ground: a box 2 m high has its centre at
            // 1 and spans 0 to 2.
            Box({engine::Random::Range(-width / 2, width / 2), size.y / 2, engine::Random::Range(-length / 2, length / 2)}, size);
        }
        surface = world->CreateGameObject("surface").AddComponent<engine::NavMeshSurface>().Get();
    }
    ~Stage() {
        // Both systems were installed on the world, so they go before it.
        navigation.reset();
        physics.reset();
        world.reset();
    }
    void Box(const Vector3& at, const Vector3& size) {
        engine::GameObject& go = world->CreateGameObject("box");
        // Kept inactive until position and size are set, so the collider becomes active with its
        // final shape.
        go.SetActive(false);
        go.transform().SetPosition(at);
        go.AddComponent<engine::BoxCollider>()->size = size;
        go.SetActive(true);
    }
};

// Baking a 200 m x 40 m stage with N obstacles.
void BM_BakeStage(benchmark::State& state) {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    Stage stage(200, 40, static_cast<int>(state.range(0)));
    // The stage never changes, so each iteration bakes the same input.
    for (auto _ : state) stage.navigation->Bake(stage.surface);
    state.counters["polygons"] = stage.navigation->report().polygons;
}
BENCHMARK(BM_BakeStage)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

// One crowd step with N agents chasing one target that circles the middle of a 60 m square with
// 40 obstacles; each agent asks for a new path once a second, as the brawlers do (a sixtieth of
// them each frame).
void BM_CrowdChase(benchmark::State& state) {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    Stage stage(60, 60, 40);
    stage.navigation->Bake(stage.surface);
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        engine::GameObject& go = stage.world->CreateGameObject("agent");
        // The ground reaches 30 m from the middle, so agents start at least 2 m inside its edge.
        go.transform().SetPosition({engine::Random::Range(-28.0f, 28.0f), 0, engine::Random::Range(-28.0f, 28.0f)});
        agents.push_back(go.AddComponent<engine::NavMeshAgent>().Get());
    }
    int frame = 0;
    auto step = [&] {
        const float t = static_cast<float>(frame) / 60.0f;
        const Vector3 target(10 * std::cos(t * 0.5f), 0, 10 * std::sin(t * 0.5f));
        // Spreads the path requests: with 300 agents, frame 7 serves agents 7, 67, 127, 187 and
        // 247, and frame 67 serves them again.
        for (int i = frame % 60; i < n; i += 60) agents[static_cast<std::size_t>(i)]->SetDestination(target);
        stage.navigation->NavigationStep(1.0f / 60.0f);
        ++frame;
    };
    // Two full rounds of 60 frames, so each agent has asked for a path twice before timing starts.
    for (int i = 0; i < 120; ++i) step();
    for (auto _ : state) step();
    state.counters["on_mesh"] = stage.navigation->report().onMesh;
}
BENCHMARK(BM_CrowdChase)->Arg(300)->Arg(600)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
