#pragma once

namespace game {

// Registers what the autopilot reads from scenes (the course line).
void RegisterPilotTypes();

} // namespace game
