/*
 * Carries a shot through a reusable life: SetMe aims it, Update flies it and runs down its
 * lifetime, and a contact or expiry ends in Free, which hands it to the pool or destroys it. Rearm
 * restores the lifetime and the unspent state for another flight.
 */
#include "game/enemies/Bullet.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IDamageable.h"
#include "game/core/RunStats.h"
#include "game/enemies/BulletPool.h"

namespace game {

void Bullet::Reflect(engine::TypeDecl& d) {
    d.Field("myBody", &Bullet::myBody);
    d.Field("myTarget", &Bullet::myTarget).Optional();
    d.Field("turnSpeed", &Bullet::turnSpeed);
    d.Field("followCone", &Bullet::followCone);
    d.Field("Speed", &Bullet::Speed);
    d.Field("power", &Bullet::power);
    d.Field("push", &Bullet::push);
    d.Field("myTeam", &Bullet::myTeam);
    d.Field("timer", &Bullet::timer);
}

// Saved before Update starts consuming `timer`, so Rearm can restore the full value.
void Bullet::Awake() { lifetime_ = timer; }

void Bullet::SetMe(const engine::Handle<engine::Transform>& trg, const engine::Vector3& pos, const engine::Vector3& aim,
                   int team) {
    myTarget = trg;
    transform().SetPosition(pos);
    if (aim.sqrMagnitude() > 0.0f) transform().SetRotation(engine::Quaternion::LookRotation(aim));
    // A body that was parked may still hold the move it was last asked for.
    if (myBody) {
        // Overwrites any leftover move, which could otherwise pull the body away from the new
        // muzzle position.
        myBody->MovePosition(pos);
        myBody->MoveRotation(transform().rotation());
    }
    myTeam = team;
}

void Bullet::Update() {
    const float dt = engine::Time::deltaTime();
    myBody->MovePosition(transform().position() + transform().forward() * (dt * Speed));
    timer -= dt;
    if (timer < 0.0f) Free();
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
    if (spent_) return;
    const engine::Handle<IDamageable> victim = other.gameObject().GetComponent<IDamageable>();
    // Returns before the bullet is marked spent, so it can still hit something after passing a
    // teammate.
    if (victim && victim->Team() == myTeam) return;
    spent_ = true;
    if (victim) {
        RunStats::Blame(RunStats::Harm::Enemy);
        victim->Hurt(power, transform().forward() * push);
    }
    Free();
}

void Bullet::Free() {
    // Keeps a bullet that is already inactive from being released twice.
    if (!gameObject().activeSelf()) return;  // parked already
    if (const std::shared_ptr<BulletPool> pool = pool_.lock()) {
        pool->Release(*this);
        return;
    }
    engine::Destroy(&gameObject());
}

void Bullet::Rearm() {
    timer = lifetime_;
    spent_ = false;
}

} // namespace game
