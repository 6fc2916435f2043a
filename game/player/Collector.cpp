/*
 * Pays a living hero from the Collectable found on the object that enters the trigger, then
 * collects it.
 */
#include "game/player/Collector.h"

#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Collectable.h"
#include "game/player/Player.h"

namespace game {

void Collector::Reflect(engine::TypeDecl& d) {
    d.Field("myMaster", &Collector::myMaster);
    d.Field("compOrb", &Collector::compOrb).Optional();
}

void Collector::OnTriggerEnter(engine::Collider& other) {
    Player& hero = *myMaster;
    if (!hero.HasHealth()) return;
    compOrb = other.gameObject().GetComponent<Collectable>();
    // Objects without a Collectable stop here, as does a further collider of a pickup already
    // collected.
    if (!compOrb || compOrb->Collected()) return;
    compOrb->PayTo(hero);
    compOrb->Collect();
}

} // namespace game
