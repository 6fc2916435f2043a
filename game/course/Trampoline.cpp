/*
 * Answers a player's entry with one sound and one push.
 */
#include "game/course/Trampoline.h"

#include "engine/scene/TypeRegistry.h"
#include "game/player/Player.h"
#include "game/services/ManagerAudio.h"

namespace game {

void Trampoline::Reflect(engine::TypeDecl& d) {
    d.Field("mySFX", &Trampoline::mySFX);
    d.Field("strength", &Trampoline::strength);
}

void Trampoline::Check(Player& player) {
    ManagerAudio::Play(mySFX, 1.0f);
    // World up, not the pad's own, so a tilted pad still pushes straight up.
    player.PushBack(engine::Vector3::up * strength);
}

} // namespace game
