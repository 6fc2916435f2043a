#pragma once

namespace game {

// Registers the hero's component types: the hero, its spawn point and its sensors
// (called from RegisterGameTypes).
void RegisterPlayerTypes();

} // namespace game
