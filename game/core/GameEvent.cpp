#include "game/core/GameEvent.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void GameEvent::Awake() { current = this; }

void GameEvent::Reflect(engine::TypeDecl&) {}  // no fields: subscribers come from code

} // namespace game
