/*
 * Halves the angle to the Controller's rotation on each update: with a still Controller, 90
 * degrees becomes 45, then 22.5.
 */
#include "game/course/AnglerLook.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void AnglerLook::Reflect(engine::TypeDecl& d) { d.Field("Controller", &AnglerLook::Controller).Optional(); }

void AnglerLook::Update() {
    if (!Controller) return;
    transform().SetRotation(engine::Quaternion::Lerp(transform().rotation(), Controller->rotation(), 0.5f));
}

} // namespace game
