/*
 * Requests the frame rate once per component, in Awake, and only when the platform is mobile.
 */
#include "game/services/FPS60.h"

#include "engine/core/Platform.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void FPS60::Reflect(engine::TypeDecl&) {}  // no fields

void FPS60::Awake() {
    if (engine::IsMobilePlatform()) engine::Time::SetTargetFrameRate(300);
}

} // namespace game
