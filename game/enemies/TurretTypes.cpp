/*
 * Enters the nine ranged and path enemy types in the engine's type registry, each under a string
 * name.
 */
#include "game/enemies/TurretTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/enemies/Bouncer.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Cannon.h"
#include "game/enemies/CannonHead.h"
#include "game/enemies/Damager.h"
#include "game/enemies/LaneSpawner.h"
#include "game/enemies/Ork.h"
#include "game/enemies/PathMisc.h"
#include "game/enemies/PathOrk.h"

namespace game {

void RegisterTurretTypes() {
    auto& types = engine::TypeRegistry::Get();
    // The string is given separately from the C++ type, so renaming a class does not change its
    // registered name; keep the two in step on purpose.
    types.Add<Bullet>("Bullet");
    types.Add<CannonHead>("CannonHead");
    types.Add<Cannon>("Cannon");
    types.Add<Bouncer>("Bouncer");
    types.Add<Damager>("Damager");
    types.Add<PathMisc>("PathMisc");
    types.Add<Ork>("Ork");
    types.Add<PathOrk>("PathOrk");
    types.Add<LaneSpawner>("LaneSpawner");
}

} // namespace game
