/*
 * Passes the hero's Hurt a fixed damage and its reversed forward direction, keeping no state
 * between entries.
 */
#include "game/course/Death.h"

#include "engine/scene/TypeRegistry.h"
#include "game/player/Player.h"

namespace game {

void Death::Reflect(engine::TypeDecl&) {}

void Death::Check(Player& player) { player.Hurt(Damage, -player.MyForward()); }

} // namespace game
