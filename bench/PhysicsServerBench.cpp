/*
 * Times a crowd of capsule movers that chase a circling target among as many sphere triggers, all
 * in one physics world. Each frame steps the world, then places the triggers, then moves the
 * movers, and the loop clocks these three parts apart. A run-up of 600 frames goes through the
 * same order before the timing starts; time, vy and grounded carry over from it into the measured
 * frames.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;
using namespace engine::physics;

void BM_ServerPeerScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PhysicsWorld world;
    ColliderDesc ground;
    ground.shape.size = {200, 1, 200};
    ground.pose.position = {0, -0.5f, 0};
    world.AddCollider(ground);
    // The fixed seed gives the same layout on each run of a build, so its timings can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-90, 90);
    std::vector<ColliderId> movers;
    std::vector<ColliderId> triggers;
    std::vector<Vector3> centres;
    MoverSettings settings;
    for (int i = 0; i < n; ++i) {
        BodyDesc b;
        const BodyId body = world.AddBody(b, nullptr);
        ColliderDesc d;
        d.shape.type = ShapeType::Capsule;
        d.shape.center = {0, 1, 0};
        d.upright = true;
        d.body = body;
        // The collider and the Move calls below take their skin from the same settings and must
        // stay in step.
        d.contactOffset = settings.skinWidth;
        d.pose.position = {u(rng), 0.03f, u(rng)};
        movers.push_back(world.AddCollider(d));
        ColliderDesc t;
        t.shape.type = ShapeType::Sphere;
        t.shape.radius = 1;
        t.trigger = true;
        // The centre is kept because each frame places the trigger relative to it; offsets added
        // to the last pose would make it drift.
        centres.push_back({u(rng), 1, u(rng)});
        t.pose.position = centres.back();
        triggers.push_back(world.AddCollider(t));
    }
    std::vector<ContactEvent> events;
    std::vector<float> vy(n, 0.0f);
    std::vector<bool> grounded(n, false);
    float time = 0;
    // Ten seconds first, so that the movers have gathered into the crowd they keep.
    auto frame = [&](float dt) {
        time += dt;
        events.clear();
        world.Step(dt, events);
        const Vector3 target(20 * std::cos(time * 0.5f), 0, 20 * std::sin(time * 0.5f));
        for (int i = 0; i < n; ++i)
            world.SetPose(triggers[i], {centres[i] + Vector3(3 * std::cos(time + i), 0, 3 * std::sin(time + i)), {}, {1, 1, 1}});
        for (int i = 0; i < n; ++i) {
            const Vector3 at = world.PoseOf(movers[i]).position;
            Vector3 to = target - at;
            to.y = 0;
            const Vector3 v = to.Normalized() * 5.0f;
            // A grounded mover starts again from one frame of gravity, -20 / 60 = -0.33 m/s, so
            // its Move still has a downward part; in the air the speed adds up.
            vy[i] = grounded[i] ? dt * -20 : vy[i] + dt * -20;
            grounded[i] = world.Move(movers[i], Vector3(v.x, vy[i], v.z) * dt, settings).grounded;
        }
    };
    for (int i = 0; i < 600; ++i) frame(1.0f / 60.0f);
    std::size_t count = 0;
    double stepTime = 0, moveTime = 0, poseTime = 0;
    using Clock = std::chrono::steady_clock;
    // The body repeats the frame lambda with clock reads between its parts, so a change to one
    // belongs in both.
    for (auto _ : state) {
        const float dt = 1.0f / 60.0f;
        time += dt;
        events.clear();
        auto t0 = Clock::now();
        world.Step(dt, events);
        stepTime += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        count += events.size();
        const Vector3 target(20 * std::cos(time * 0.5f), 0, 20 * std::sin(time * 0.5f));
        auto t1 = Clock::now();
        for (int i = 0; i < n; ++i)
            world.SetPose(triggers[i], {centres[i] + Vector3(3 * std::cos(time + i), 0, 3 * std::sin(time + i)), {}, {1, 1, 1}});
        auto t2 = Clock::now();
        poseTime += std::chrono::duration<double, std::milli>(t2 - t1).count();
        for (int i = 0; i < n; ++i) {
            const Vector3 at = world.PoseOf(movers[i]).position;
            Vector3 to = target - at;
            to.y = 0;
            const Vector3 v = to.Normalized() * 5.0f;
            vy[i] = grounded[i] ? dt * -20 : vy[i] + dt * -20;
            grounded[i] = world.Move(movers[i], Vector3(v.x, vy[i], v.z) * dt, settings).grounded;
        }
        moveTime += std::chrono::duration<double, std::milli>(Clock::now() - t2).count();
    }
    state.counters["step"] = stepTime / state.iterations();
    state.counters["move"] = moveTime / state.iterations();
    state.counters["pose"] = poseTime / state.iterations();
    // This is a total over all iterations, while the three times are means in milliseconds and
    // pairs is the state after the last frame.
    state.counters["events"] = static_cast<double>(count);
    state.counters["pairs"] = static_cast<double>(world.Counts().touchingPairs);
}
BENCHMARK(BM_ServerPeerScene)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
