#pragma once

namespace game {

// Registers the kingdom screen's component types (called from RegisterGameTypes, after the engine
// modules have registered theirs: DoubleScroll builds on the interface's ScrollRect).
void RegisterKingdomTypes();

} // namespace game
