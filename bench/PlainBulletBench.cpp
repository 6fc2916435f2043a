// The peer scene of PhysicsBench.cpp (BM_PeerSceneFrame) written straight on Bullet, as a lean
// game without our engine would write it: the same ground, N capsules (radius 0.5, 2 m) chasing the
// same target under the same gravity, each moved as our character mover moves, by sweeps through
// Bullet's world (up by the step, across with up to four slides along what it meets, down by the
// rise and the fall), N sphere sensors (radius 1) drifting on the same circles, Bullet's collision
// pass over every pair, and the same contact events: the set of touching pairs from the pass's
// manifolds compared with the last frame's, each change one callback per side. The yardstick for
// our physics: the same work on the plain library. (Bullet's own btKinematicCharacterController
// for the movers costs about twenty times this.)
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

namespace {

// The closest solid hit of a sweep that is not the mover itself (sensors are passed through).
struct ClosestOther : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* me;
    explicit ClosestOther(const btCollisionObject* self) : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), me(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != me && !(other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }
};

struct PlainScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btCapsuleShape capsule{0.5f, 1.0f};  // radius 0.5, 2 m end to end
    btSphereShape ball{1.0f};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btCollisionObject>> movers;
    std::vector<float> fall;
    std::vector<char> grounded;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    std::vector<btVector3> centres;
    std::vector<std::pair<const void*, const void*>> touching, last;
    long callbacks = 0;
    float time = 0.0f;

    explicit PlainScene(int n) {
        engine::Random::InitState(7);
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        auto across = [] { return engine::Random::Range(-90.0f, 90.0f); };
        for (int i = 0; i < n; ++i) {
            auto mover = std::make_unique<btCollisionObject>();
            mover->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(across(), 1.05f, across())));
            mover->setCollisionShape(&capsule);
            mover->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            world.addCollisionObject(mover.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
            movers.push_back(std::move(mover));
            fall.push_back(0.0f);
            grounded.push_back(0);

            auto trigger = std::make_unique<btCollisionObject>();
            const btVector3 centre(across(), 1, across());
            centres.push_back(centre);
            trigger->setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
            trigger->setCollisionShape(&ball);
            trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
            world.addCollisionObject(trigger.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            triggers.push_back(std::move(trigger));
        }
    }
    ~PlainScene() {
        for (auto& m : movers) world.removeCollisionObject(m.get());
        for (auto& t : triggers) world.removeCollisionObject(t.get());
        world.removeCollisionObject(&ground);
    }

    // Sweeps `mover` from `at` by `by`, stopping a skin short of what it meets; the hit's normal.
    bool Sweep(const btCollisionObject* mover, btVector3& at, const btVector3& by, btVector3& normal) {
        if (by.length2() < 1e-12f) return false;
        ClosestOther hit(mover);
        const btTransform from(btQuaternion::getIdentity(), at), to(btQuaternion::getIdentity(), at + by);
        world.convexSweepTest(&capsule, from, to, hit);
        if (!hit.hasHit()) {
            at += by;
            return false;
        }
        const btScalar skin = 0.05f / by.length();
        at += by * std::max<btScalar>(0, hit.m_closestHitFraction - skin);
        normal = hit.m_hitNormalWorld;
        return true;
    }

    void Move(std::size_t i, const btVector3& run, float dt) {
        btCollisionObject* mover = movers[i].get();
        btVector3 at = mover->getWorldTransform().getOrigin();
        btVector3 normal;
        fall[i] = grounded[i] ? -20.0f * dt : fall[i] - 20.0f * dt;
        // Up by the step, across sliding along what it meets, down by the rise and the fall.
        const btVector3 before = at;
        Sweep(mover, at, btVector3(0, 0.3f, 0), normal);
        const btScalar rose = at.y() - before.y();
        btVector3 across = run * dt;
        for (int slide = 0; slide < 4; ++slide) {
            const btVector3 start = at;
            if (!Sweep(mover, at, across, normal)) break;
            normal.setY(0);
            if (normal.length2() < 1e-8f) break;
            normal.normalize();
            const btVector3 rest = across - (at - start);
            across = rest - normal * rest.dot(normal);
        }
        grounded[i] = Sweep(mover, at, btVector3(0, fall[i] * dt - rose, 0), normal) && normal.y() > 0.7f;
        mover->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    }

    void Frame() {
        constexpr float dt = 1.0f / 60.0f;
        const btVector3 target(20 * std::cos(time * 0.5f), 0, 20 * std::sin(time * 0.5f));
        for (std::size_t i = 0; i < movers.size(); ++i) {
            btVector3 to = target - movers[i]->getWorldTransform().getOrigin();
            to.setY(0);
            const btScalar length = to.length();
            Move(i, length > 1e-5f ? to / length * 5.0f : btVector3(0, 0, 0), dt);
            const float t = time + static_cast<float>(i);
            triggers[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), centres[i] + btVector3(3 * std::cos(t), 0, 3 * std::sin(t))));
        }
        world.performDiscreteCollisionDetection();
        Contacts();
        time += dt;
    }

    // The pairs whose manifolds hold a point at or inside contact, against the last frame's.
    void Contacts() {
        touching.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            bool touches = false;
            for (int p = 0; p < manifold->getNumContacts() && !touches; ++p) touches = manifold->getContactPoint(p).getDistance() <= 0.001f;
            if (!touches) continue;
            const void* a = manifold->getBody0();
            const void* b = manifold->getBody1();
            touching.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        std::size_t i = 0, j = 0;
        while (i < touching.size() || j < last.size()) {
            if (j == last.size() || (i < touching.size() && touching[i] < last[j])) {
                callbacks += 2;  // enter, both sides
                ++i;
            } else if (i == touching.size() || last[j] < touching[i]) {
                callbacks += 2;  // exit
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        std::swap(touching, last);
    }
};

void BM_PeerScenePlainBullet(benchmark::State& state) {
    PlainScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 300; ++i) scene.Frame();
    for (auto _ : state) scene.Frame();
    state.counters["callbacks"] = static_cast<double>(scene.callbacks);
    state.counters["touching"] = static_cast<double>(scene.last.size());
}
BENCHMARK(BM_PeerScenePlainBullet)->Arg(500)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
