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

// A chasing brawler, what Stickman and Zombie share: it walks over the navigation mesh to a point
// `rangeAttack` short of the object it chases, re-planning every `timerSet` seconds, attacks when
// it is there (the attack clip's hit frame calls StrikeCheck through a relay), is thrown into
// ballistic flight by a push of 1 m/s or more and by jump pads, walks again once it has landed
// and its hurt window is over, and on its knock-out pays `Value` power to the hero; the end of its
// knock-out clip frees it. Each kind names the chased object's field itself and says how it
// differs (Kind).
//
// Units: metres, seconds, m/s. Health in the hero's damage units.
class Brawler : public engine::Behaviour, public IActor, public IDamageable {
public:
    engine::Handle<engine::Animator> myAnimator;      // "Move" int, "Attack" and "Aerial" bools, "Hurt" and "KO" triggers
    engine::Handle<engine::Rigidbody> myBody;         // kinematic; moved by hand while the agent is off
    engine::Handle<engine::NavMeshAgent> NMAgent;     // walks it over the mesh
    engine::Handle<CanvasHealth> hpBar;               // floating health bar
    engine::Handle<engine::Transform> positionStrike; // origin of the strike test (the fists)
    int myTeam = -1;
    float healthMax = 10.0f;
    float health = 0.0f;
    float mySpeed = 0.0f;       // agent speed, given with every destination
    float Value = 500.0f;       // power paid to the hero on knock-out
    float power = 1.0f;         // damage of one strike
    bool follow = false;        // nothing reads it
    engine::LayerMask maskFloor;    // ground
    engine::LayerMask layerPlayer;  // what a strike can hit
    bool Moving = false;        // last value written to "Move"
    bool Grounded = false;      // last ground state seen while the agent was off
    engine::Vector3 myVelocity; // ballistic velocity while the agent is off
    float gravity = -20.0f;     // m/s², added to myVelocity.y while the agent is off
    float rangeAttack = 2.0f;   // stand-off distance from the chased object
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
    // The sphere swept from the strike point along its forward; the first damageable on the
    // strike's layers is hurt, whatever its team. From the attack clip's hit frame.
    void StrikeCheck();
    // Removes it; from the end of its knock-out clip.
    void FreeUp();

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

protected:
    // How a kind of brawler differs from the others.
    struct Kind {
        const char* name;   // as the run report counts it
        bool samplesMesh;   // walks only while it stands within a metre of the mesh
        bool logsStrike;    // writes "striked" when a strike connects
    };
    explicit Brawler(const Kind& kind) : kind_(kind) {}

    // The object it chases, the field each kind declares under its own name.
    virtual engine::Handle<engine::GameObject>& Chased() = 0;

private:
    // The frame's steps, in order.
    void MoveFlag();               // "Move" follows whether the agent walks
    void Ballistic(float dt);      // off the mesh: gravity, the move, landing
    void AttackCountdown(float dt);
    void Replan(float dt);         // the hurt window, then the re-plan timer
    bool GroundCheck() const;
    // The approach point `rangeAttack` short of the target on the line toward the brawler: walk
    // there, or attack when already that close.
    void Destination();
    // Where a ballistic move to `next` ends: there, or on the ground in its way.
    engine::Vector3 Landing(engine::Vector3 next);

    Kind kind_;
};

} // namespace game
