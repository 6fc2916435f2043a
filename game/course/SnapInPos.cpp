/*
 * Moves the object once per request, polled in Update, which also runs outside play because
 * Reflect asks for edit mode.
 */
#include "game/course/SnapInPos.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void SnapInPos::Reflect(engine::TypeDecl& d) {
    d.Field("snapPos", &SnapInPos::snapPos).Optional();
    d.Field("Snap", &SnapInPos::Snap);
    d.RunInEditMode();
}

void SnapInPos::Update() {
    if (!Snap) return;
    Snap = false;
    if (snapPos) transform().SetPosition(snapPos->position());
}

} // namespace game
