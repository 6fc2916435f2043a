#pragma once

namespace game {

// Registers every component type of the game, so that data files can name them.
void RegisterGameTypes();

} // namespace game
