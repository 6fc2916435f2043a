#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
}

namespace game {

// The relay on the hero's animated model: the attack clip's events switch the sword's collider
// on and off for each swing, and the hero plays its movement sounds through it.
class PlayerAnimator : public engine::Behaviour {
public:
    engine::Handle<engine::Collider> colliderSword;         // the sword's trigger
    std::vector<engine::AssetRef<engine::AudioClip>> SFX;  // [0] land and jump, [1] jump, [2] swing (at least 3)

    // SFX[num] at a pitch of 1 ± 0.1; a number outside the list is skipped (logged once).
    void PlaySFX(int num);
    // The swing begins: its sound, then the sword's collider on.
    void EnableSword();
    void DisableSword();

    static void Reflect(engine::TypeDecl& d);
    static void CheckData(const PlayerAnimator& a, engine::DataCheck& check);

    static constexpr int SwingSound = 2;
};

} // namespace game
