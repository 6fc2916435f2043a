/*
 * Registers the type without any fields, so data has nothing to set.
 */
#include "game/course/LabBall.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void LabBall::Reflect(engine::TypeDecl&) {}

} // namespace game
