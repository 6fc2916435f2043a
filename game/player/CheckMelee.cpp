/*
 * Turns trigger contacts into the hero's melee engagement: a damageable with health that enters
 * becomes Target and goes to Player::ActMelee, and its exit hands over null, which lets the
 * running swing end at its next countdown.
 */
#include "game/player/CheckMelee.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IDamageable.h"
#include "game/player/Player.h"

namespace game {

void CheckMelee::Reflect(engine::TypeDecl& d) {
    d.Field("myPlayer", &CheckMelee::myPlayer);
    d.Field("Target", &CheckMelee::Target).Optional();
}

void CheckMelee::OnTriggerEnter(engine::Collider& other) {
    const auto damageable = other.gameObject().GetComponent<IDamageable>();
    if (!damageable || !damageable->HasHealth()) return;
    Target = &other.gameObject();
    myPlayer->ActMelee(Target);
}

void CheckMelee::OnTriggerExit(engine::Collider& other) {
    // An older entrant that leaves must not release the newer target.
    if (Target != &other.gameObject()) return;
    Target = nullptr;
    myPlayer->ActMelee(Target);
}

} // namespace game
