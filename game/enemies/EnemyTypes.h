#pragma once

namespace game {

// The enemies and what serves them: brawlers with their relays, jump pads, spawners and their
// manager, the power enemy and its hitbox.
void RegisterEnemyTypes();

} // namespace game
