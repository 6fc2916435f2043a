/*
 * Adds the three camera rig types to the shared type registry, each under a string that matches
 * its class name.
 */
#include "game/player/RigTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/player/FPSCamera.h"
#include "game/player/LookPoint.h"
#include "game/player/PositionLock.h"

namespace game {

void RegisterRigTypes() {
    auto& types = engine::TypeRegistry::Get();
    types.Add<PositionLock>("PositionLock");
    types.Add<LookPoint>("LookPoint");
    types.Add<FPSCamera>("FPSCamera");
}

} // namespace game
