/*
 * Times physics in three ways: whole world frames with moving behaviours, physics steps alone with
 * kinematic bodies among static colliders, and batches of ray and sphere casts. A base scene owns
 * the world and its physics and supplies the building helpers; the crowded scene extends it for
 * the last two. In the frame benchmark a global target is moved before each world step, and the
 * chasers read it during that step. Types are registered before a scene is built, and fixed seeds
 * keep the layouts repeatable.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace {

using engine::Vector3;

// The peer scene's behaviours: a chaser moves its mover toward the target under gravity, a
// drifter circles its trigger, and both count the contacts they hear.
struct Target {
    Vector3 at;
};
// Global because the behaviours are created by the world and have no link to the benchmark that
// moves the target.
Target target;

class Chaser : public engine::Behaviour {
public:
    // Must be set before the first frame, since Update uses it without a check.
    engine::Handle<engine::CharacterMover> mover;
    // Vertical speed, kept from frame to frame so that a fall accelerates.
    float fall = 0.0f;
    int heard = 0;
    void Update() override {
        const float dt = engine::Time::deltaTime();
        Vector3 to = target.at - transform().position();
        // Height is dropped before normalising, so the run speed is 5 on the level whatever the
        // height difference.
        to.y = 0;
        const Vector3 run = to.Normalized() * 5.0f;
        // On the ground the speed restarts at one frame of gravity, about -0.33 at 60 frames a
        // second, which keeps pressing the mover down without building up. In the air each frame
        // adds to it: -0.33, -0.67, -1.0.
        fall = mover->isGrounded() ? -20.0f * dt : fall - 20.0f * dt;
        // Move is given a distance, hence the factor dt: a run of 5 covers about 0.083 in a
        // sixtieth of a second.
        mover->Move(Vector3(run.x, fall, run.z) * dt);
    }
    // Enters and exits both count, so a contact that begins and ends adds two.
    void OnTriggerEnter(engine::Collider&) override { ++heard; }
    void OnTriggerExit(engine::Collider&) override { ++heard; }
    void OnCollisionEnter(engine::Collider&) override { ++heard; }
    void OnCollisionExit(engine::Collider&) override { ++heard; }
    static void Reflect(engine::TypeDecl&) {}
};

// Sets its position outright from the clock, so its path depends on time alone and gathers no
// drift. One radian a second on a radius of 3 gives a speed of 3.
class Drifter : public engine::Behaviour {
public:
    Vector3 centre;
    float phase = 0.0f;
    int heard = 0;
    void Update() override {
        const float t = engine::Time::time() + phase;
        transform().SetPosition(centre + Vector3(3 * std::cos(t), 0, 3 * std::sin(t)));
    }
    void OnTriggerEnter(engine::Collider&) override { ++heard; }
    void OnTriggerExit(engine::Collider&) override { ++heard; }
    static void Reflect(engine::TypeDecl&) {}
};

// Owns the world and the physics installed on it; the objects its helpers return belong to the
// world and must not be used after the scene is gone.
struct Scene {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::PhysicsSystem> physics;
    Scene() {
        engine::Debug::SetConsole(false);
        engine::Time::Reset();
        // Seeded before anything is placed, so the same sequence of helper calls gives the same
        // layout.
        engine::Random::InitState(7);
        world = std::make_unique<engine::World>();
        physics = engine::InstallPhysics(*world);
    }
    ~Scene() {
        // Physics was installed on the world, so it is released first.
        physics.reset();
        world.reset();
    }
    engine::GameObject& Make(const Vector3& at) {
        engine::GameObject& go = world->CreateGameObject("thing");
        go.transform().SetPosition(at);
        return go;
    }
    engine::BoxCollider& Box(engine::GameObject& go, const Vector3& size) {
        go.SetActive(false);  // fields first, then one join
        auto box = go.AddComponent<engine::BoxCollider>();
        box->size = size;
        go.SetActive(true);
        return *box;
    }
    // The toggle switches the whole object, so components added earlier, such as a drifter or a
    // rigid body, go off and on with it.
    engine::SphereCollider& Ball(engine::GameObject& go, float radius, bool trigger) {
        go.SetActive(false);
        auto ball = go.AddComponent<engine::SphereCollider>();
        ball->radius = radius;
        ball->isTrigger = trigger;
        go.SetActive(true);
        return *ball;
    }
    static float Across(float half) { return engine::Random::Range(-half, half); }
};

// Called at the start of each benchmark function. The benchmark library may call a function
// several times in one process, so the same names can be added again.
void Register() {
    engine::RegisterPhysicsTypes();
    engine::TypeRegistry::Get().Add<Chaser>("BenchChaser");
    engine::TypeRegistry::Get().Add<Drifter>("BenchDrifter");
}

// N movers chase a target orbiting at 20 m over a 200 m ground box, N sphere triggers (radius 1)
// drift on circles; whole frames, behaviours and contacts included. The chasers gather into a
// crowd round the target; after 5 s of that the next 600 frames are timed.
void BM_PeerSceneFrame(benchmark::State& state) {
    Register();
    const int n = static_cast<int>(state.range(0));
    Scene s;
    s.Box(s.Make({0, -0.5f, 0}), {200, 1, 200});
    std::vector<Chaser*> chasers;
    std::vector<Drifter*> drifters;
    for (int i = 0; i < n; ++i) {
        auto& mover = s.Make({Scene::Across(90), 1.05f, Scene::Across(90)});
        auto chaser = mover.AddComponent<Chaser>();
        // The handle is filled in here, ahead of the first world step that would run Update.
        chaser->mover = mover.AddComponent<engine::CharacterMover>();
        chasers.push_back(chaser.Get());
        auto& drift = s.Make({Scene::Across(90), 1, Scene::Across(90)});
        auto drifter = drift.AddComponent<Drifter>();
        // The starting point becomes the centre of the circle, so the first update moves the
        // drifter 3 m away from it.
        drifter->centre = drift.transform().position();
        // The index serves as a phase in radians, which keeps neighbours in the list from moving
        // in step.
        drifter->phase = static_cast<float>(i);
        drifters.push_back(drifter.Get());
        s.Ball(drift, 1.0f, true);
    }
    auto frame = [&] {
        const float t = engine::Time::time();
        // 20 m at half a radian a second makes 10 m/s, twice the chasers' speed, so they cannot
        // keep up with the target along its circle. The position is set before the step, so all
        // chasers in a frame aim at the same point.
        target.at = {20 * std::cos(t * 0.5f), 0, 20 * std::sin(t * 0.5f)};
        s.world->Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 300; ++i) frame();
    for (auto _ : state) frame();
    // Covers the 300 warm-up frames as well as the timed ones, whereas the touching count is the
    // state after the last frame.
    long heard = 0;
    for (Chaser* c : chasers) heard += c->heard;
    for (Drifter* d : drifters) heard += d->heard;
    state.counters["callbacks"] = static_cast<double>(heard);
    state.counters["touching"] = static_cast<double>(s.physics->report().touching);
}
BENCHMARK(BM_PeerSceneFrame)->Arg(500)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

// 2,000 static boxes and 500 static triggers over a 200 m square, and N kinematic bodies moving
// among them; the physics phase only (what the bodies' moves cost to bring in, the step, the pairs).
struct Crowded : Scene {
    // Runs parallel to centres: body i circles centre i. The pointers stay valid only while the
    // world lives.
    std::vector<engine::Rigidbody*> bodies;
    std::vector<Vector3> centres;
    explicit Crowded(int moving) {
        // The base constructor has already made the world and seeded the generator, so the helpers
        // can be used here.
        Box(Make({0, -0.5f, 0}), {200, 1, 200});
        for (int i = 0; i < 2000; ++i)
            Box(Make({Across(95), engine::Random::Range(0.0f, 2.0f), Across(95)}),
                {engine::Random::Range(0.5f, 2.0f), engine::Random::Range(0.5f, 2.0f), engine::Random::Range(0.5f, 2.0f)});
        for (int i = 0; i < 500; ++i) Ball(Make({Across(95), 1, Across(95)}), 1.0f, true);
        for (int i = 0; i < moving; ++i) {
            auto& go = Make({Across(95), 1, Across(95)});
            centres.push_back(go.transform().position());
            // The kinematic flag is set while the object is inactive, so the body never becomes
            // active as a dynamic one. The collider follows with a toggle of its own.
            go.SetActive(false);
            auto rb = go.AddComponent<engine::Rigidbody>();
            rb->isKinematic = true;
            go.SetActive(true);
            Ball(go, 0.5f, false);
            bodies.push_back(rb.Get());
        }
    }
    // Only hands each body its next position; a physics step has to follow. The index shifts the
    // phase, so the bodies are spread round their circles.
    void Move(float t) {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->MovePosition(centres[i] + Vector3(4 * std::cos(t + static_cast<float>(i)), 0, 4 * std::sin(t + static_cast<float>(i))));
    }
};

void BM_KinematicBodiesAmongStatics(benchmark::State& state) {
    Register();
    Crowded scene(static_cast<int>(state.range(0)));
    float t = 0;
    // The first move takes each body from its centre to its circle, a jump of 4 m. These untimed
    // steps keep that jump out of the measurement.
    for (int i = 0; i < 10; ++i) {
        scene.Move(t += 1.0f / 60.0f);
        scene.physics->PhysicsStep(1.0f / 60.0f);
    }
    for (auto _ : state) {
        // Time runs on from the warm-up, so the bodies continue along their circles without a
        // jump.
        scene.Move(t += 1.0f / 60.0f);
        scene.physics->PhysicsStep(1.0f / 60.0f);
    }
    state.counters["touching"] = static_cast<double>(scene.physics->report().touching);
}
BENCHMARK(BM_KinematicBodiesAmongStatics)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// N rays (or sphere casts of radius 0.5) 50 m long from random points 0.5-2 m up, level in
// random directions, into the scene above.
void Casts(benchmark::State& state, bool spheres) {
    Register();
    Crowded scene(1000);
    // The scene is stepped once and then left still, so each iteration casts the same queries
    // against the same state.
    scene.physics->PhysicsStep(1.0f / 60.0f);
    const int n = static_cast<int>(state.range(0));
    std::vector<Vector3> from(static_cast<std::size_t>(n));
    std::vector<Vector3> dir(static_cast<std::size_t>(n));
    // Origins and directions are drawn ahead of the loop, which keeps the random numbers and
    // trigonometry out of the timing.
    for (int i = 0; i < n; ++i) {
        from[static_cast<std::size_t>(i)] = {Scene::Across(90), engine::Random::Range(0.5f, 2.0f), Scene::Across(90)};
        const float a = engine::Random::Range(0.0f, 6.2831853f);
        // Cosine and sine give a direction of length 1, so the 50 passed to the casts is a true
        // distance.
        dir[static_cast<std::size_t>(i)] = {std::cos(a), 0, std::sin(a)};
    }
    int hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state)
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // A hit adds 1 and a miss 0; the sum runs over all iterations.
            hits += spheres ? engine::Physics::SphereCast(from[k], 0.5f, dir[k], hit, 50.0f)
                            : engine::Physics::Raycast(from[k], dir[k], hit, 50.0f);
        }
    // Dividing by rays times iterations gives a share from 0 to 1: 15,000 hits in two iterations
    // of 10,000 rays make 0.75.
    state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(n) * static_cast<double>(state.iterations()));
}
// Both wrappers run the same setup with the same seed, so rays and spheres start from the same
// points in the same directions and their times can be compared.
void BM_Raycasts(benchmark::State& state) { Casts(state, false); }
void BM_SphereCasts(benchmark::State& state) { Casts(state, true); }
BENCHMARK(BM_Raycasts)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereCasts)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
