/*
 * Moves a chasing enemy by one of two means: the navigation agent while that is enabled, or
 * hand-integrated ballistic motion while it is off. Each frame refreshes the walk flag, moves the
 * body if ballistic, then counts down the attack and the next plan. A strong push in Hurt switches
 * the agent off and opens a window in which Replan holds back; Ballistic or Replan switches it on
 * again over ground. Destination then chooses between walking and attacking.
 */
#include "game/enemies/Brawler.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/DrivenParameters.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/CombatTally.h"
#include "game/core/IHero.h"
#include "game/core/RunStats.h"
#include "game/player/Player.h"
#include "game/stage/CanvasHealth.h"

namespace game {

namespace {
constexpr float GroundRadius = 0.5f;   // of the ground test round the brawler's position, m
constexpr float StrikeRadius = 1.0f;   // of the strike's swept sphere, m
constexpr float StrikeReach = 1.0f;    // how far it is swept, m
constexpr float StrikePush = 5.0f;     // the victim's new speed along the brawler's forward, m/s
constexpr float BallisticPush = 1.0f;  // a push this fast or faster throws it off the mesh, m/s
constexpr float SampleReach = 1.0f;    // how near the mesh a brawler must be to re-plan, m
constexpr float LandingProbe = 0.5f;   // how far above its feet a falling brawler looks for ground, m
} // namespace

void Brawler::Reflect(engine::TypeDecl& d) {
    using enum engine::AnimatorController::ParamType;
    engine::AnimatorField(d, "myAnimator", &Brawler::myAnimator,
                          {{"Move", Int}, {"Attack", Bool}, {"Aerial", Bool}, {"Hurt", Trigger}, {"KO", Trigger}});
    d.Field("myBody", &Brawler::myBody);
    d.Field("NMAgent", &Brawler::NMAgent);
    d.Field("hpBar", &Brawler::hpBar);
    d.Field("positionStrike", &Brawler::positionStrike);
    d.Field("myTeam", &Brawler::myTeam);
    d.Field("healthMax", &Brawler::healthMax);
    d.Field("health", &Brawler::health);
    d.Field("mySpeed", &Brawler::mySpeed);
    d.Field("Value", &Brawler::Value);
    d.Field("power", &Brawler::power);
    d.Field("follow", &Brawler::follow);
    d.Field("maskFloor", &Brawler::maskFloor);
    d.Field("layerPlayer", &Brawler::layerPlayer);
    d.Field("Moving", &Brawler::Moving);
    d.Field("Grounded", &Brawler::Grounded);
    d.Field("myVelocity", &Brawler::myVelocity);
    d.Field("gravity", &Brawler::gravity);
    d.Field("rangeAttack", &Brawler::rangeAttack);
    d.Field("timer", &Brawler::timer);
    d.Field("timerSet", &Brawler::timerSet);
    d.Field("timerHurt", &Brawler::timerHurt);
    d.Field("timerHurtSet", &Brawler::timerHurtSet);
    d.Field("timerAttack", &Brawler::timerAttack);
    d.Field("timerAttackSet", &Brawler::timerAttackSet);
    d.Operation("StrikeCheck", &Brawler::StrikeCheck);
    d.Operation("FreeUp", &Brawler::FreeUp);
}

void Brawler::Start() {
    CombatTally::Spawned(kind_.name);
    Spawn();
}

void Brawler::Spawn() {
    health = healthMax;
    timer = timerSet;
    hpBar->UpdateBar(healthMax, healthMax);
    const std::vector<engine::Handle<engine::GameObject>> points = engine::GameObject::FindGameObjectsWithTag("SpawnPoint");
    if (!points.empty()) {
        const auto& point = points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
        NMAgent->Warp(point->transform().position());
    }
    // Chased() returns a reference to the kind's own field, so this assignment fills it. It comes
    // after the warp, so the first plan is reckoned from the new place.
    Chased() = FindHero();
    Destination();
}

void Brawler::Update() {
    const float dt = engine::Time::deltaTime();
    MoveFlag();
    if (!NMAgent->enabled()) Ballistic(dt);
    AttackCountdown(dt);
    Replan(dt);
}

void Brawler::MoveFlag() {
    const float walking = NMAgent->velocity().magnitude();
    if (Moving && walking <= 0.0f) {
        Moving = false;
        myAnimator->SetInteger("Move", 0);
    } else if (!Moving && walking > 0.0f) {
        Moving = true;
        myAnimator->SetInteger("Move", 1);
    }
}

// Gravity changes the velocity before the move uses it: at -20 m/s² and a 0.02 s frame, y speed
// drops by 0.4 m/s first. Ground is tested before the move, so a landing made now is noticed on a
// later frame.
void Brawler::Ballistic(float dt) {
    const bool grounded = GroundCheck();
    myVelocity.y += dt * gravity;
    myBody->MovePosition(Landing(transform().position() + dt * myVelocity));
    if (grounded == Grounded) return;
    Grounded = grounded;
    // During a hurt window the agent stays off even on the ground, or it would cut the knock-back
    // short; Replan enables it when the window closes.
    if (timerHurt <= 0.0f) NMAgent->SetEnabled(Grounded);
    myAnimator->SetBool("Aerial", !Grounded);
}

void Brawler::AttackCountdown(float dt) {
    if (!(timerAttack > 0.0f)) return;
    timerAttack -= dt;
    if (timerAttack <= 0.0f) myAnimator->SetBool("Attack", false);
}

void Brawler::Replan(float dt) {
    // The re-plan timer stands still while a hurt or flight window runs.
    if (timerHurt > 0.0f) {
        timerHurt -= dt;
        if (timerHurt > 0.0f) return;
        timer = timerSet;
        // If the brawler is still in the air here, the agent stays off and Destination sets
        // nothing. Ballistic then enables it on touchdown, as timerHurt has run out.
        NMAgent->SetEnabled(GroundCheck());
        Destination();
        return;
    }
    timer -= dt;
    if (timer >= 0.0f) return;
    timer = timerSet;
    Destination();
}

bool Brawler::GroundCheck() const { return engine::Physics::CheckSphere(transform().position(), GroundRadius, maskFloor); }

// Measures to the approach point, not to the target, so attacks start up to twice rangeAttack
// away. With the target at x = 0, range 2 and equal heights, the point is x = 2: from x = 10 the
// distance is 8 and it walks, from x = 4 it is 2 and it attacks.
void Brawler::Destination() {
    const engine::Handle<engine::GameObject>& chased = Chased();
    if (!chased) return;
    const engine::Vector3 here = transform().position();
    const engine::Vector3 there = chased->transform().position();
    // Normalised with height included, so a height difference shortens the horizontal stand-off: 4
    // m across and 3 m up gives 0.8 * 2 = 1.6 m.
    const engine::Vector3 d = (here - there).Normalized();
    const engine::Vector3 approach(there.x + d.x * rangeAttack, here.y, there.z + d.z * rangeAttack);
    if (!NMAgent->enabled()) return;
    if (engine::Vector3::Distance(here, approach) > rangeAttack) {
        engine::NavMeshHit nearest;
        if (kind_.samplesMesh && !engine::NavMesh::SamplePosition(here, nearest, SampleReach, engine::NavMesh::AllAreas)) return;
        NMAgent->SetDestination(approach);
        NMAgent->speed = mySpeed;
        return;
    }
    // An attack still counting down is not restarted; the next plan tries again.
    if (timerAttack > 0.0f) return;
    timerAttack = timerAttackSet;
    myAnimator->SetBool("Attack", true);
}

engine::Vector3 Brawler::Landing(engine::Vector3 next) {
    // The body is kinematic and passes through everything, so without this a brawler still
    // inside its hurt window when it comes down would sink through the floor and, once deep
    // enough, never find ground again. Landing ends the fall (the slide along the ground goes on).
    if (myVelocity.y >= 0.0f) return next;
    const engine::Vector3 here = transform().position();
    const float drop = here.y - next.y;
    engine::RaycastHit ground;
    const engine::Vector3 from(next.x, here.y + LandingProbe, next.z);
    // The ray ends exactly at the height of `next`: falling from 2 to 1.8 it starts at 2.5 and
    // runs 0.5 + 0.2 = 0.7 m. Ground at 1.9 therefore stops the fall there. Starting above the
    // feet also finds ground they have already sunk slightly into.
    if (!engine::Physics::Raycast(from, engine::Vector3::down, ground, LandingProbe + drop, maskFloor, engine::QueryTriggers::Ignore))
        return next;
    next.y = ground.point.y;
    myVelocity.y = 0.0f;
    return next;
}

void Brawler::StrikeCheck() {
    engine::RaycastHit hit;
    const engine::Vector3 forward = transform().forward();
    if (!engine::Physics::SphereCast(positionStrike->position(), StrikeRadius, forward, hit, StrikeReach, layerPlayer)) return;
    if (kind_.logsStrike) engine::Debug::Log("striked");
    if (IDamageable* victim = hit.collider->gameObject().GetComponent<IDamageable>().Get()) {
        // Named before the damage, so the cause is already set when Hurt runs.
        RunStats::Blame(RunStats::Harm::Enemy);
        victim->Hurt(power, forward * StrikePush);
    }
}

void Brawler::FreeUp() { engine::Destroy(&gameObject()); }

// Health is tested before anything changes, which keeps the reward single: from 10, hits of 4
// leave 6, 2 and -2, the third pays, and a fourth returns at once.
void Brawler::Hurt(float amount, const engine::Vector3& push) {
    if (health <= 0.0f) return;
    const float m = push.magnitude();
    if (m >= BallisticPush) NMAgent->SetEnabled(false);
    health -= amount;
    CombatTally::Dealt(amount);
    if (health <= 0.0f) {
        // The knock-out pays the hero once, whose kill it also counts.
        CombatTally::KnockedOut(kind_.name);
        if (const auto hero = FindHero<Player>()) {
            hero->AddPower(Value);
            hero->OnKill();
        }
        myAnimator->SetTrigger("KO");
    } else if (m > 0.0f) {
        myAnimator->SetTrigger("Hurt");
    }
    // Replaces the velocity instead of adding to it, so a hit without push stops a flying
    // brawler's motion. While the agent is on, Ballistic does not run and a weak push moves
    // nothing, yet the window below still delays the next plan.
    myVelocity = push;
    timerHurt = timerHurtSet;
    hpBar->UpdateBar(health, healthMax);
}

} // namespace game
