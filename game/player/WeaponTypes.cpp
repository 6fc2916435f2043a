/*
 * Adds the seven weapon components to the engine's shared type registry, each under a string equal
 * to its class name. The strings are separate literals, so renaming a class does not change its
 * registered name.
 */
#include "game/player/WeaponTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/player/CheckMelee.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/RingBurst.h"
#include "game/player/RingShot.h"
#include "game/player/Sword.h"
#include "game/player/Wand.h"
#include "game/player/WandSight.h"

namespace game {

void RegisterWeaponTypes() {
    auto& types = engine::TypeRegistry::Get();
    types.Add<CheckMelee>("CheckMelee");
    types.Add<PlayerAnimator>("PlayerAnimator");
    types.Add<Sword>("Sword");
    types.Add<RingShot>("RingShot");
    types.Add<RingBurst>("RingBurst");
    types.Add<Wand>("Wand");
    types.Add<WandSight>("WandSight");
}

} // namespace game
