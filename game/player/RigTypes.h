#pragma once

namespace game {

// Registers the camera rigs that follow the hero: position locks, look points and the
// pointer-look camera (called from RegisterGameTypes).
void RegisterRigTypes();

} // namespace game
