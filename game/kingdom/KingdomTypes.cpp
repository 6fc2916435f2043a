#include "game/kingdom/KingdomTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/kingdom/ManagerKingdom.h"

namespace game {

void RegisterKingdomTypes() {
    auto& types = engine::TypeRegistry::Get();
    types.Add<ManagerKingdom>("ManagerKingdom");
}

} // namespace game
