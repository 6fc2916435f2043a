#pragma once
#include "engine/core/ObjectPool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class DollyCart;
}

namespace game {

// A glowing emitter that rides its dolly cart along a path and drops a collectible ring every
// `timerSpawnMax` seconds while `SwitchOn`. Rings come from its own pool (clones of `objectRing`,
// inactive while idle): a ring not collected within `valueTime` is parked at `posClear` and given
// back; a collected ring is gone, and the pool clones another when none is idle. The centre turns
// toward `objectPlayer` (without one it keeps its rotation); the two models spin 10 degrees a
// frame. The emitter removes itself when the cart is within 1 m of the path's end, or when
// anything enters its trigger volume; rings still out then remove themselves when their
// lifetime ends, and the idle ones go with the emitter.
class Emitter : public engine::Behaviour {
public:
    static constexpr std::size_t PoolCapacity = 50;  // idle rings room is made for up front
    static constexpr std::size_t PoolMaxIdle = 100;  // idle rings kept; one released beyond is destroyed
    static constexpr float SpinDegrees = 10.0f;      // per frame, not scaled by the frame's length

    engine::ObjectPool<engine::Handle<engine::GameObject>> poolRings;  // made before the first frame
    engine::Handle<engine::GameObject> objectRing;   // ring template: a DropMobile, a rigid body and an Orb
    engine::Handle<engine::GameObject> objectPlayer; // what the centre faces; may be empty
    engine::Handle<engine::GameObject> myCenter;     // turned toward objectPlayer
    engine::Handle<engine::Transform> posClear;      // where expired rings are parked
    engine::Handle<engine::DollyCart> myCart;        // carries the emitter along its path
    engine::Handle<engine::GameObject> modelGlow;    // outer model, spun forward; new rings take its rotation
    engine::Handle<engine::GameObject> modelCore;    // inner model, spun backward
    bool SwitchOn = false;       // rings are emitted
    float timerSpawn = 0.0f;     // s until the next ring
    float timerSpawnMax = 0.0f;  // s between rings; 0 or less: one every frame
    float valueEssense = 100.0f; // power of each ring's orb
    float valueForce = 1.0f;     // handed to each ring as its speed
    float valueTime = 10.0f;     // lifetime of each ring, s

    // Takes a ring from the pool and launches it from here with this emitter's values.
    void CreateRing();
    // Parks `ring` at posClear and gives it back to the pool; a ring already idle is left alone.
    void FreeRing(const engine::Handle<engine::GameObject>& ring);

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;
};

} // namespace game
