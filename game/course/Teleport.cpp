/*
 * Passes the target's position, read at the moment of the call, to the player's own Teleport.
 */
#include "game/course/Teleport.h"

#include "engine/scene/TypeRegistry.h"
#include "game/player/Player.h"

namespace game {

void Teleport::Reflect(engine::TypeDecl& d) { d.Field("Target", &Teleport::Target); }

void Teleport::Check(Player& player) { player.Teleport(Target->position()); }

} // namespace game
