#include "game/enemies/CannonHead.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/CombatTally.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/BulletPool.h"

namespace game {

namespace {

constexpr float kAimCone = 10.0f;   // degrees off the target within which the head fires
constexpr float kDroopRate = 10.0f; // degrees per second
constexpr float kDroopMax = 20.0f;  // degrees down
constexpr float kPitchUpMax = 300.0f;  // 60 degrees up, as eulerAngles gives it
constexpr float kPitchDownMax = 15.0f;

} // namespace

void CannonHead::Reflect(engine::TypeDecl& d) {
    d.Field("Bullet", &CannonHead::Bullet);
    d.Field("Active", &CannonHead::Active);
    d.Field("Target", &CannonHead::Target).Optional();
    d.Field("Root", &CannonHead::Root);
    d.Field("Spawn", &CannonHead::Spawn);
    d.Field("Neutral", &CannonHead::Neutral);
    d.Field("myTeam", &CannonHead::myTeam);
    d.Field("aimspeed", &CannonHead::aimspeed);
    d.Field("rotatespeed", &CannonHead::rotatespeed);
    d.Field("targetOn", &CannonHead::targetOn);
    d.Field("timer", &CannonHead::timer);
    d.Field("timerSet", &CannonHead::timerSet);
    d.Operation("Shoot", &CannonHead::Shoot);
    d.Check("Bullet", +[](const CannonHead& h) -> std::string {
        return h.Bullet && h.Bullet->GetComponent<game::Bullet>() ? "" : "a bullet template that carries a Bullet";
    });
}

void CannonHead::Update() {
    const float dt = engine::Time::deltaTime();
    if (!Active) {
        Droop(dt);
        return;
    }
    if (!Target) {
        Idle(dt);
        return;
    }
    Track(dt);
}

void CannonHead::OnDestroy() {
    // Bullets still in flight see their pool gone and destroy themselves when they end.
    if (pool_) pool_->Clear();
    pool_.reset();
}

// Euler x of 180 and more is a head pointing up: it sinks through 360 to 0 and on down to 20.
void CannonHead::Droop(float dt) {
    const engine::Vector3 e = transform().localEulerAngles();
    float pitch = e.x + kDroopRate * dt;
    if (pitch < 180.0f) pitch = std::min(pitch, kDroopMax);
    transform().SetLocalEulerAngles({pitch, e.y, e.z});
}

engine::Vector3 CannonHead::AimToward(const engine::Vector3& point, float dt) const {
    const engine::Quaternion look = engine::Quaternion::LookRotation(point - transform().position());
    return engine::Quaternion::Lerp(transform().rotation(), look, dt * aimspeed).eulerAngles();
}

void CannonHead::Track(float dt) {
    const engine::Vector3 dir = Target->position() - transform().position();
    const engine::Vector3 aim = AimToward(Target->position(), dt);
    const float pitch = aim.x > 180.0f ? std::max(aim.x, kPitchUpMax) : std::min(aim.x, kPitchDownMax);
    transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    Root->SetEulerAngles({0.0f, aim.y, 0.0f});
    // Angle is 0 when either vector is (nearly) zero: a target at the head counts as aimed at.
    if (engine::Vector3::Angle(dir, transform().forward()) >= kAimCone) {
        targetOn = false;
        timer = timerSet * 0.5f;
        return;
    }
    targetOn = true;
    FireCountdown(dt);
}

void CannonHead::Idle(float dt) {
    targetOn = false;
    transform().SetLocalEulerAngles({AimToward(Neutral->position(), dt).x, 0.0f, 0.0f});
    engine::Vector3 sweep = Root->localEulerAngles();
    sweep.y += dt * rotatespeed;
    Root->SetLocalEulerAngles(sweep);
    timer = timerSet * 0.5f;
}

void CannonHead::FireCountdown(float dt) {
    timer -= dt;
    if (timer > 0.0f) return;
    timer = timerSet;
    Shoot();
}

void CannonHead::Shoot() {
    if (!pool_) pool_ = std::make_shared<BulletPool>(Bullet);
    pool_->Fire(Target, Spawn->position(), transform().forward(), myTeam);
    CombatTally::Fired("Cannon");
}

} // namespace game
