/*
 * Flies a shot that homes on its target and bursts on the first contact outside its own team.
 * SetShot places it and picks the collider to aim at, Update steers and moves it until its time
 * runs out, and OnTriggerEnter deals the damage and ends it.
 */
#include "game/player/RingShot.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IDamageable.h"
#include "game/services/ManagerAudio.h"

namespace game {

void RingShot::Reflect(engine::TypeDecl& d) {
    d.Field("myTarget", &RingShot::myTarget).Optional();
    d.Field("objectFX", &RingShot::objectFX);
    d.Field("clipHit", &RingShot::clipHit);
    d.Field("myBody", &RingShot::myBody);
    d.Field("myTeam", &RingShot::myTeam);
    d.Field("speed", &RingShot::speed);
    d.Field("power", &RingShot::power);
    d.Field("timer", &RingShot::timer);
}

void RingShot::SetShot(const engine::Handle<engine::Transform>& target, const engine::Vector3& pos,
                       const engine::Vector3& angle, int team, float multi) {
    myTarget = target;
    body_ = nullptr;
    if (target) {
        // The solid body, or the volume that stands for it (a runner's is a trigger).
        for (const auto& collider : target->gameObject().GetComponents<engine::Collider>())
            if (!body_ || (body_->isTrigger && !collider->isTrigger)) body_ = collider;
    }
    transform().SetPositionAndRotation(pos, engine::Quaternion::LookRotation(angle));
    myTeam = team;
    // Scales in place, so a second call compounds: power 2 with multi 1.5 gives 3, then 4.5.
    power *= multi;
}

void RingShot::Update() {
    const float dt = engine::Time::deltaTime();
    timer -= dt;
    // Running out of time ends the shot without the burst or its sound.
    if (timer < 0.0f) engine::Destroy(&gameObject());
    // Turning comes before the move so that this frame's step follows the new heading; without a
    // target the shot flies straight on.
    if (myTarget) transform().LookAt(AimPoint());
    myBody->MovePosition(transform().position() + transform().forward() * (speed * dt));
}

void RingShot::OnTriggerEnter(engine::Collider& other) {
    // Destroyed on its first burst, but a step may report several contacts at once: spent,
    // it must not hurt them all.
    if (spent_) return;
    if (IDamageable* victim = other.gameObject().GetComponent<IDamageable>().Get()) {
        // Leaves before the shot is spent, so it passes through teammates and can still hit.
        if (victim->Team() == myTeam) return;
        victim->Hurt(power, engine::Vector3::zero);
    }
    spent_ = true;
    CreateFX();
    ManagerAudio::Play(clipHit, ManagerAudio::VariedPitch());
    engine::Destroy(&gameObject());
}

// Falls back to the target's origin when no collider was found.
engine::Vector3 RingShot::AimPoint() const { return body_ ? body_->WorldCenter() : myTarget->position(); }

void RingShot::CreateFX() const {
    engine::Instantiate(*objectFX, transform().position(), engine::Quaternion::identity);
}

} // namespace game
