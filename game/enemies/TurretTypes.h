#pragma once

namespace game {

// The ranged and path enemies: Cannon, CannonHead, Bullet, Bouncer, Damager; PathOrk, Ork,
// PathMisc and LaneSpawner.
void RegisterTurretTypes();

} // namespace game
