#pragma once

namespace game {

// The hero's weapons and their relays: CheckMelee, PlayerAnimator, Sword, Wand, WandSight,
// RingShot and RingBurst.
void RegisterWeaponTypes();

} // namespace game
