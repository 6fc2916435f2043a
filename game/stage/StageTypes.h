#pragma once

namespace game {

// The stage flow, HUD, score tally and world-space indicators.
void RegisterStageTypes();

} // namespace game
