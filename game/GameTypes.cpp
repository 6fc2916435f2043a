#include "game/GameTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/GameEvent.h"
#include "game/core/Macros.h"

namespace game {

void RegisterGameTypes() {
    auto& types = engine::TypeRegistry::Get();
    types.Add<GameEvent>("GameEvent");
    types.Add<Macros>("Macros");
}

} // namespace game
