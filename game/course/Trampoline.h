#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "game/core/IEventCheck.h"

namespace game {

// A bouncing pad: every entry plays its sound and adds `strength` to the hero's upward speed,
// leaving its run as it was. No cool-down: entering again bounces again.
class Trampoline : public engine::Behaviour, public IEventCheck {
public:
    engine::AssetRef<engine::AudioClip> mySFX;  // played on each bounce, at pitch 1
    float strength = 50.0f;                     // upward speed added, m/s

    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
