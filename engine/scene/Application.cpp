/*
 * Answers from the current world's edit flag, asking first whether one exists.
 */
#include "engine/scene/Application.h"

#include "engine/scene/World.h"

namespace engine {

bool Application::isPlaying() { return !World::HasCurrent() || !World::Current().editMode(); }

} // namespace engine
