/*
 * Turns a trigger entry into one hit on a damageable of another team, using `hurt_` as a short
 * memory of recent victims.
 */
#include "game/enemies/Damager.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IDamageable.h"
#include "game/core/RunStats.h"

namespace game {

void Damager::Reflect(engine::TypeDecl& d) {
    d.Field("myBody", &Damager::myBody).Optional();
    d.Field("myTeam", &Damager::myTeam);
    d.Field("power", &Damager::power);
    d.Field("push", &Damager::push);
    d.Field("rehit", &Damager::rehit);
}

void Damager::OnTriggerEnter(engine::Collider& other) {
    const engine::Handle<IDamageable> victim = other.gameObject().GetComponent<IDamageable>();
    if (!victim || victim->Team() == myTeam) return;
    const double now = engine::Time::timeAsDouble();
    // Drops victims that are gone or whose wait is over, so whoever is still listed is refused.
    // With `rehit` 1, a hit at 10.0 s blocks an entry at 10.4 without extending the wait, and one
    // at 11.0 hurts again.
    std::erase_if(hurt_, [&](const auto& h) { return !h.first || now - h.second >= rehit; });
    for (const auto& h : hurt_)
        if (h.first == victim) return;
    hurt_.emplace_back(victim, now);
    const engine::Vector3 away = (other.transform().position() - transform().position()).Normalized();
    // Named before Hurt, so the cause is already recorded while the victim handles the damage.
    RunStats::Blame(RunStats::Harm::Hazard);  // damaging volumes and carts: the course's traps
    victim->Hurt(power, away * push);
}

} // namespace game
