#pragma once

namespace game {

// Registers the scene decoration behaviours and the placement tools (called from
// RegisterGameTypes).
void RegisterDecorationTypes();

} // namespace game
