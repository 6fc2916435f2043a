/*
 * Adds the five hero component types to the shared type registry, each under a string equal to its
 * class name; a renamed class needs its string considered separately.
 */
#include "game/player/PlayerTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/player/Checker.h"
#include "game/player/CheckerAir.h"
#include "game/player/Collector.h"
#include "game/player/Player.h"
#include "game/player/SpawnPoint.h"

namespace game {

void RegisterPlayerTypes() {
    auto& types = engine::TypeRegistry::Get();
    types.Add<Player>("Player");
    types.Add<SpawnPoint>("SpawnPoint");
    types.Add<Checker>("Checker");
    types.Add<CheckerAir>("CheckerAir");
    types.Add<Collector>("Collector");
}

} // namespace game
