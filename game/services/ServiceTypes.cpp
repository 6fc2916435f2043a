/*
 * Adds the analytics, social and frame-rate start-up components to the shared type registry, each
 * under a string equal to its class name.
 */
#include "game/services/ServiceTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/services/FPS60.h"
#include "game/services/StartAnalytics.h"
#include "game/services/StartSocial.h"

namespace game {

void RegisterServiceTypes() {
    auto& types = engine::TypeRegistry::Get();
    types.Add<StartAnalytics>("StartAnalytics");
    types.Add<StartSocial>("StartSocial");
    types.Add<FPS60>("FPS60");
}

} // namespace game
