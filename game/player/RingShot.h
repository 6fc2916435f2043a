#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

// A homing shot of the wand: each frame it turns to face the middle of its target's body (the
// first solid collider on the target's object, else its first collider; without any, its
// position) and flies on at
// `speed`, moved kinematically; without a target (or once it is gone) straight on. The floor
// bursts it, so it must not home on a target's feet. Its trigger collider
// bursts it on the first thing it touches except a damageable of its own team (which it flies
// through): a damageable of another team is hurt, an effect and a sound mark the spot, and the shot
// is spent, so a second contact in the same step hurts nothing. After `timer` seconds it vanishes
// quietly.
class RingShot : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> myTarget;   // homing target; none: straight on
    engine::Handle<engine::GameObject> objectFX;  // effect template cloned where it bursts
    engine::AssetRef<engine::AudioClip> clipHit;  // burst sound
    engine::Handle<engine::Rigidbody> myBody;     // kinematic body that carries the trigger
    int myTeam = -1;       // set at firing
    float speed = 15.0f;   // m/s
    float power = 100.0f;  // damage; times the wand's multiplier at firing
    float timer = 10.0f;   // lifetime left, s

    // Aims a fresh shot: from `pos` along `angle` at `target`, with the firer's team, its damage
    // multiplied once by `multi`.
    void SetShot(const engine::Handle<engine::Transform>& target, const engine::Vector3& pos, const engine::Vector3& angle,
                 int team, float multi);
    // True once it has burst: it ignores every later contact.
    bool spent() const { return spent_; }

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void CreateFX() const;
    engine::Vector3 AimPoint() const;
    engine::Handle<engine::Collider> body_;  // the target's body, whose middle it homes on
    bool spent_ = false;
};

} // namespace game
