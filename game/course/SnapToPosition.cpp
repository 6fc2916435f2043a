/*
 * Registers a component without fields that also runs in edit mode.
 */
#include "game/course/SnapToPosition.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void SnapToPosition::Reflect(engine::TypeDecl& d) { d.RunInEditMode(); }

} // namespace game
