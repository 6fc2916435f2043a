#include "game/core/GameEvent.h"

#include "engine/data/TypeRegistry.h"

namespace game {

void GameEvent::Awake() { current = this; }

void GameEvent::Reflect(engine::TypeDecl& decl) { Behaviour::Reflect(decl); }

} // namespace game
