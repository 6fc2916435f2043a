#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class BulletPool;

// The turning part of a turret. With a target it swings toward it — yaw on `Root`, pitch on
// itself, at most 60 degrees up and 15 down — and once it points within 10 degrees of the target
// it fires a bullet every `timerSet` seconds, the first half an interval after it settles. Without
// a target it pitches toward `Neutral` and `Root` sweeps slowly round. Once the turret is
// destroyed (not `Active`) it droops: it sinks at 10 degrees per second until it points 20
// degrees down.
//
// The head is a child of `Root` (its pitch is local to it); `Spawn` is the muzzle. Bullets come
// from the head's own pool of copies of `Bullet`. Units: degrees, seconds.
class CannonHead : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> Bullet;   // template cloned for the shots; carries a Bullet
    bool Active = true;                          // false once the turret is destroyed
    engine::Handle<engine::Transform> Target;    // what it aims at; none: idle
    engine::Handle<engine::Transform> Root;      // turns about the vertical axis (yaw)
    engine::Handle<engine::Transform> Spawn;     // muzzle: where bullets appear
    engine::Handle<engine::Transform> Neutral;   // where it pitches toward when idle
    int myTeam = -1;          // given to its bullets; the cannon's, from its Spawn
    float aimspeed = 10.0f;   // aim interpolation rate, per second
    float rotatespeed = 1.0f; // idle sweep of the root, degrees per second
    bool targetOn = false;    // aimed within 10 degrees at the target
    float timer = 0.0f;       // to the next shot, s
    float timerSet = 10.0f;   // shot interval, s

    void GetTarget(const engine::Handle<engine::Transform>& trg) { Target = trg; }
    void FreeTarget() { Target = nullptr; }
    // Fires one bullet from the muzzle along the head's forward vector.
    void Shoot();
    // The bullets it has made, for tests and benchmarks; null before the first shot.
    const BulletPool* bulletPool() const { return pool_.get(); }

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
    void OnDestroy() override;

private:
    void Droop(float dt);
    void Track(float dt);
    void Idle(float dt);
    void FireCountdown(float dt);
    // The pitch and yaw (degrees, [0, 360)) of the head's rotation turned toward `point` by dt × aimspeed.
    engine::Vector3 AimToward(const engine::Vector3& point, float dt) const;

    std::shared_ptr<BulletPool> pool_;
};

} // namespace game
