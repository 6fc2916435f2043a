#pragma once

namespace game {

// Event platforms, medals, the ring emitter and the moving hazards and bounds.
void RegisterCourseElementTypes();

} // namespace game
