#pragma once
// The movement, attack and damage steps that Stickman and Zombie share, written once over either
// type (both declare the same fields; the chased object is reached through Chased()). Included
// only by their sources.
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/core/CombatTally.h"
#include "game/core/IDamageable.h"
#include "game/core/IHero.h"
#include "game/player/Player.h"
#include "game/stage/CanvasHealth.h"

namespace game::brawler {

constexpr float GroundRadius = 0.5f;   // of the ground test round the brawler's position, m
constexpr float StrikeRadius = 1.0f;   // of the strike's swept sphere, m
constexpr float StrikeReach = 1.0f;    // how far it is swept, m
constexpr float StrikePush = 5.0f;     // the victim's new speed along the brawler's forward, m/s
constexpr float BallisticPush = 1.0f;  // a push this fast or faster throws it off the mesh, m/s
constexpr float SampleReach = 1.0f;    // how near the mesh a Stickman must be to re-plan, m
constexpr float LandingProbe = 0.5f;   // how far above its feet a falling brawler looks for ground, m

template <class B>
bool GroundCheck(const B& b) {
    return engine::Physics::CheckSphere(b.transform().position(), GroundRadius, b.maskFloor);
}

// Full health, a random spawn point, the hero, a first destination.
template <class B>
void Spawn(B& b) {
    b.health = b.healthMax;
    b.timer = b.timerSet;
    b.hpBar->UpdateBar(b.healthMax, b.healthMax);
    const std::vector<engine::Handle<engine::GameObject>> points = engine::GameObject::FindGameObjectsWithTag("SpawnPoint");
    if (!points.empty()) {
        const auto& point = points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
        b.NMAgent->Warp(point->transform().position());
    }
    b.Chased() = FindHero();
    b.Destination();
}

// The approach point `rangeAttack` short of the target on the line toward the brawler: walk
// there, or attack when already that close. With `nearMeshOnly` the walk is set only while the
// brawler stands within a metre of the mesh.
template <class B>
void Destination(B& b, bool nearMeshOnly) {
    if (!b.Chased()) return;
    const engine::Vector3 here = b.transform().position();
    const engine::Vector3 there = b.Chased()->transform().position();
    const engine::Vector3 d = (here - there).Normalized();
    const engine::Vector3 approach(there.x + d.x * b.rangeAttack, here.y, there.z + d.z * b.rangeAttack);
    if (!b.NMAgent->enabled()) return;
    if (engine::Vector3::Distance(here, approach) > b.rangeAttack) {
        engine::NavMeshHit nearest;
        if (nearMeshOnly && !engine::NavMesh::SamplePosition(here, nearest, SampleReach, engine::NavMesh::AllAreas)) return;
        b.NMAgent->SetDestination(approach);
        b.NMAgent->speed = b.mySpeed;
        return;
    }
    if (b.timerAttack > 0.0f) return;
    b.timerAttack = b.timerAttackSet;
    b.myAnimator->SetBool("Attack", true);
}

// Where a ballistic move to `next` ends: there, or on the ground in its way. The body is
// kinematic and passes through everything, so without this a brawler still inside its hurt
// window when it comes down would sink through the floor and, once deep enough, never find
// ground again. Landing ends the fall (the slide along the ground goes on).
template <class B>
engine::Vector3 Landing(B& b, engine::Vector3 next) {
    if (b.myVelocity.y >= 0.0f) return next;
    const engine::Vector3 here = b.transform().position();
    const float drop = here.y - next.y;
    engine::RaycastHit ground;
    const engine::Vector3 from(next.x, here.y + LandingProbe, next.z);
    if (!engine::Physics::Raycast(from, engine::Vector3::down, ground, LandingProbe + drop, b.maskFloor,
                                  engine::QueryTriggers::Ignore))
        return next;
    next.y = ground.point.y;
    b.myVelocity.y = 0.0f;
    return next;
}

// One frame of `dt` seconds.
template <class B>
void Step(B& b, float dt) {
    // Animation speed flag.
    const float walking = b.NMAgent->velocity().magnitude();
    if (b.Moving && walking <= 0.0f) {
        b.Moving = false;
        b.myAnimator->SetInteger("Move", 0);
    } else if (!b.Moving && walking > 0.0f) {
        b.Moving = true;
        b.myAnimator->SetInteger("Move", 1);
    }
    // Ballistic motion while off the mesh.
    if (!b.NMAgent->enabled()) {
        const bool grounded = b.GroundCheck();
        b.myVelocity.y += dt * b.gravity;
        b.myBody->MovePosition(Landing(b, b.transform().position() + dt * b.myVelocity));
        if (grounded != b.Grounded) {
            b.Grounded = grounded;
            if (b.timerHurt <= 0.0f) b.NMAgent->SetEnabled(b.Grounded);
            b.myAnimator->SetBool("Aerial", !b.Grounded);
        }
    }
    // Attack countdown.
    if (b.timerAttack > 0.0f) {
        b.timerAttack -= dt;
        if (b.timerAttack <= 0.0f) b.myAnimator->SetBool("Attack", false);
    }
    // Hurt window, then the re-plan timer.
    if (b.timerHurt > 0.0f) {
        b.timerHurt -= dt;
        if (b.timerHurt > 0.0f) return;
        b.timer = b.timerSet;
        b.NMAgent->SetEnabled(b.GroundCheck());
        b.Destination();
        return;
    }
    b.timer -= dt;
    if (b.timer >= 0.0f) return;
    b.timer = b.timerSet;
    b.Destination();
}

// The sphere swept from the strike point along the brawler's forward; the first damageable on
// the strike's layers is hurt, whatever its team. `logHit` writes "striked" first when it hits.
template <class B>
void Strike(B& b, bool logHit) {
    engine::RaycastHit hit;
    const engine::Vector3 forward = b.transform().forward();
    if (!engine::Physics::SphereCast(b.positionStrike->position(), StrikeRadius, forward, hit, StrikeReach, b.layerPlayer))
        return;
    if (logHit) engine::Debug::Log("striked");
    if (IDamageable* victim = hit.collider->gameObject().template GetComponent<IDamageable>().Get())
        victim->Hurt(b.power, forward * StrikePush);
}

// Damage and knock-back; the knock-out pays the hero once, whose kill it also counts.
template <class B>
void Hurt(B& b, float amount, const engine::Vector3& push, std::string_view kind) {
    if (b.health <= 0.0f) return;
    const float m = push.magnitude();
    if (m >= BallisticPush) b.NMAgent->SetEnabled(false);
    b.health -= amount;
    CombatTally::Dealt(amount);
    if (b.health <= 0.0f) {
        CombatTally::KnockedOut(kind);
        if (const auto hero = FindHero<Player>()) {
            hero->AddPower(b.Value);
            hero->OnKill();
        }
        b.myAnimator->SetTrigger("KO");
    } else if (m > 0.0f) {
        b.myAnimator->SetTrigger("Hurt");
    }
    b.myVelocity = push;
    b.timerHurt = b.timerHurtSet;
    b.hpBar->UpdateBar(b.health, b.healthMax);
}

} // namespace game::brawler
