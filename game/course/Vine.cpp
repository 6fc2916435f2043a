/*
 * Turns contact into damage, with a push of fixed speed from the vine's origin toward the hero.
 */
#include "game/course/Vine.h"

#include "engine/scene/TypeRegistry.h"
#include "game/core/RunStats.h"
#include "game/player/Player.h"

namespace game {

void Vine::Reflect(engine::TypeDecl&) {}

void Vine::Check(Player& player) {
    const engine::Vector3 v = player.transform().position() - transform().position();
    const float length = v.magnitude();
    // Within 1e-5 m no direction is usable; zero push avoids dividing by zero.
    const engine::Vector3 push = length > 1e-5f ? v / length * ThrowSpeed : engine::Vector3::zero;
    RunStats::Blame(RunStats::Harm::Hazard);
    player.Hurt(Damage, push);
}

} // namespace game
