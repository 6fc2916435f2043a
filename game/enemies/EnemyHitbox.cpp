/*
 * Forwards hits to the linked Enemy and answers health queries from its state; with no link it
 * reports no health and drops the hits.
 */
#include "game/enemies/EnemyHitbox.h"

#include "engine/scene/TypeRegistry.h"
#include "game/enemies/Enemy.h"

namespace game {

void EnemyHitbox::Reflect(engine::TypeDecl& d) {
    d.Field("myEnemy", &EnemyHitbox::myEnemy);
    d.Field("myTeam", &EnemyHitbox::myTeam);
}

bool EnemyHitbox::HasHealth() const { return myEnemy && !myEnemy->defeated() && myEnemy->power > 0.0f; }

void EnemyHitbox::Hurt(float amount, const engine::Vector3& /*push*/) {
    if (myEnemy) myEnemy->TakeDamage(amount);
}

} // namespace game
