#pragma once

namespace game {

// Registers the course elements (gates, finish targets, pickups and their spawner).
void RegisterCourseTypes();

} // namespace game
