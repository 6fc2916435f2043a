/*
 * Turns entry into a hit that is recorded as a fall.
 */
#include "game/course/FallNet.h"

#include "engine/math/Vector3.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/RunStats.h"
#include "game/player/Player.h"

namespace game {

void FallNet::Reflect(engine::TypeDecl&) {}

void FallNet::Check(Player& player) {
    RunStats::Blame(RunStats::Harm::Fall);
    // Zero push, unlike Death, which pushes against the hero's forward.
    player.Hurt(Damage, engine::Vector3::zero);
}

} // namespace game
