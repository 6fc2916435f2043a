/*
 * Adds the course line to the type registry under its scene name.
 */
#include "game/pilot/PilotTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/pilot/PilotCourse.h"

namespace game {

void RegisterPilotTypes() { engine::TypeRegistry::Get().Add<PilotCourse>("PilotCourse"); }

} // namespace game
