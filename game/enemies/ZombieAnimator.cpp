/*
 * Passes two registered operations on to Owner, one as a StrikeCheck, the other as the destruction
 * of Owner's whole object; both need Owner set beforehand.
 */
#include "game/enemies/ZombieAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemies/Zombie.h"

namespace game {

void ZombieAnimator::Reflect(engine::TypeDecl& d) {
    d.Field("Owner", &ZombieAnimator::Owner);
    d.Operation("Strike", &ZombieAnimator::Strike);
    d.Operation("FreeUp", &ZombieAnimator::FreeUp);
}

void ZombieAnimator::Strike() { Owner->StrikeCheck(); }

void ZombieAnimator::FreeUp() { engine::Destroy(&Owner->gameObject()); }

} // namespace game
