/*
 * Publishes the course line that woke last through the shared handle, where the autopilot finds
 * it.
 */
#include "game/pilot/PilotCourse.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void PilotCourse::Reflect(engine::TypeDecl& d) {
    d.Field("points", &PilotCourse::points);
    d.Field("reach", &PilotCourse::reach);
}

void PilotCourse::Awake() { current = this; }

} // namespace game
