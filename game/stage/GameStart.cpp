#include "game/stage/GameStart.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void GameStart::Reflect(engine::TypeDecl&) {}  // no fields

// Asked again every frame: a request made while another load is pending is not lost.
void GameStart::Update() { engine::SceneManager::LoadSceneAsync(1); }

} // namespace game
