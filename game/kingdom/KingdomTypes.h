#pragma once

namespace game {

// Registers the kingdom screen's component types (called from RegisterGameTypes).
void RegisterKingdomTypes();

} // namespace game
