#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"
#include "game/core/IActor.h"
#include "game/core/IDamageable.h"
#include "game/core/INpc.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
} // namespace engine

namespace game {

class CanvasHealth;
class GameEvent;

// The brawler that follows the hero's presence: it walks over the navigation mesh to a point
// `rangeAttack` short of the hero, re-planning every `timerSet` seconds, attacks when it is there
// (the attack clip's hit frame calls StrikeCheck through AnimatorTools), is thrown into ballistic
// flight by a push of 1 m/s or more and by jump pads, walks again once it has landed and its
// hurt window is over, and on its knock-out pays `Value` power to the hero; the end of its
// knock-out clip frees it. It drops the hero when the hub says the hero is gone and finds it
// again when the hero is back.
//
// Units: metres, seconds, m/s. Health in the hero's damage units.
class Stickman : public engine::Behaviour, public IActor, public INpc, public IDamageable {
public:
    engine::Handle<engine::Animator> myAnimator;      // "Move" int, "Attack" and "Aerial" bools, "Hurt" and "KO" triggers
    engine::Handle<engine::Rigidbody> myBody;         // kinematic; moved by hand while the agent is off
    engine::Handle<engine::NavMeshAgent> NMAgent;     // walks it over the mesh
    engine::Handle<engine::GameObject> targetSeek;    // the hero, found by the tag "Player"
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
    float rangeAttack = 2.0f;   // stand-off distance from the hero
    float timer = 0.0f;         // re-plan countdown
    float timerSet = 1.0f;
    float timerHurt = 0.0f;     // hurt / flight window
    float timerHurtSet = 1.0f;
    float timerAttack = 0.0f;   // attack countdown
    float timerAttackSet = 1.0f;

    // IActor: full health, warp to a random "SpawnPoint", find the hero, first destination.
    void Spawn() override;
    // INpc.
    void StrikeCheck() override;
    void FreeUp() override;
    void OnPlayerSpawn() override;
    void OnPlayerDeath() override;
    // IDamageable. Ignored once knocked out, so the reward is paid once.
    bool HasHealth() const override { return health > 0.0f; }
    void Hurt(float amount, const engine::Vector3& push) override;
    int Team() const override { return myTeam; }

    // Launches it: agent off, `force` (m/s) as its velocity, a hurt window to fly in.
    void Jump(const engine::Vector3& force);
    // The agent's velocity, m/s; zero without an agent.
    engine::Vector3 GetNavVelocity() const;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the brawler steps share with Zombie read the chased object through this.
    engine::Handle<engine::GameObject>& Chased() { return targetSeek; }
    const engine::Handle<engine::GameObject>& Chased() const { return targetSeek; }
    bool GroundCheck() const;
    void Destination();

private:
    engine::Handle<GameEvent> hub_;  // the hub it subscribed to
};

} // namespace game
