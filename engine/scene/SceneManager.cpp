/*
 * Forwards scene calls to the current world and holds no state itself; a world must be current.
 */
#include "engine/scene/SceneManager.h"

#include "engine/scene/World.h"

namespace engine {

void SceneManager::LoadSceneAsync(int buildIndex) { World::Current().LoadSceneAsync(buildIndex); }
int SceneManager::ActiveSceneIndex() { return World::Current().ActiveSceneIndex(); }
int SceneManager::SceneCount() { return World::Current().SceneCount(); }

} // namespace engine
