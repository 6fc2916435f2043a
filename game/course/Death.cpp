/*
 * Turns entry into a hazard hit with a backward push.
 */
#include "game/course/Death.h"

#include "engine/scene/TypeRegistry.h"
#include "game/core/RunStats.h"
#include "game/player/Player.h"

namespace game {

void Death::Reflect(engine::TypeDecl&) {}

void Death::Check(Player& player) {
    // Set before Hurt, because CountDeath charges the harm last named.
    RunStats::Blame(RunStats::Harm::Hazard);
    player.Hurt(Damage, -player.MyForward());
}

} // namespace game
