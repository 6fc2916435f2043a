#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"
#include "game/core/IActor.h"
#include "game/core/IDamageable.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
} // namespace engine

namespace game {

class CanvasHealth;

// The heavier brawler: it moves, attacks and takes hits as Stickman does, with these
// differences: it keeps the hero it found at its spawn whatever the hub says, sets its
// destination without first testing that it stands near the mesh, strikes for 3 by default and
// writes "striked" to the log when a strike connects. Its relay is ZombieAnimator.
class Zombie : public engine::Behaviour, public IActor, public IDamageable {
public:
    engine::Handle<engine::Animator> myAnimator;      // "Move" int, "Attack" and "Aerial" bools, "Hurt" and "KO" triggers
    engine::Handle<engine::Rigidbody> myBody;         // kinematic; moved by hand while the agent is off
    engine::Handle<engine::NavMeshAgent> NMAgent;     // walks it over the mesh
    engine::Handle<engine::GameObject> Target;        // the hero, found by the tag "Player" at its spawn
    engine::Handle<CanvasHealth> hpBar;               // floating health bar
    engine::Handle<engine::Transform> positionStrike; // origin of the strike test
    int myTeam = -1;
    float healthMax = 10.0f;
    float health = 0.0f;
    float mySpeed = 0.0f;       // agent speed, given with every destination
    float Value = 500.0f;       // power paid to the hero on knock-out
    float power = 3.0f;         // damage of one strike
    bool Moving = false;        // last value written to "Move"
    bool Grounded = false;      // last ground state seen while the agent was off
    engine::Vector3 myVelocity; // ballistic velocity while the agent is off
    float gravity = -20.0f;     // m/s²
    float rangeAttack = 2.0f;   // stand-off distance from the hero
    bool follow = false;        // nothing reads it
    engine::LayerMask maskFloor;    // ground
    engine::LayerMask layerPlayer;  // what a strike can hit
    float timer = 0.0f;         // re-plan countdown
    float timerSet = 1.0f;
    float timerHurt = 0.0f;     // hurt / flight window
    float timerHurtSet = 1.0f;
    float timerAttack = 0.0f;   // attack countdown
    float timerAttackSet = 1.0f;

    // IActor: full health, warp to a random "SpawnPoint", find the hero, first destination.
    void Spawn() override;
    // IDamageable. Ignored once knocked out, so the reward is paid once.
    bool HasHealth() const override { return health > 0.0f; }
    void Hurt(float amount, const engine::Vector3& push) override;
    int Team() const override { return myTeam; }
    // The strike test, from the attack clip's hit frame (ZombieAnimator).
    void StrikeCheck();
    // Removes it; from the end of its knock-out clip.
    void FreeUp();

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

    engine::Handle<engine::GameObject>& Chased() { return Target; }
    const engine::Handle<engine::GameObject>& Chased() const { return Target; }
    bool GroundCheck() const;
    void Destination();
};

} // namespace game
