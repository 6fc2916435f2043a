#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Player;

// The hero's blade: a trigger collider on the same object that the attack clip switches on for
// each swing (PlayerAnimator), so each swing hurts each damageable it overlaps once. Victims of
// the sword's own team are skipped; the push throws the victim along the hero's running direction.
class Sword : public engine::Behaviour {
public:
    engine::Handle<Player> Owner;                 // whose heading gives the push
    engine::AssetRef<engine::AudioClip> clipHit;  // hit sound
    int myTeam = -1;     // set in the scene, independent of the hero's own team
    float power = 10.0f;  // damage of one hit
    float multi = 1.0f;   // damage multiplier of the melee power-up

    void SetMulti(float set) { multi = set; }

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;

    // Speed of the push along the hero's heading, m/s.
    static constexpr float PushSpeed = 10.0f;
};

} // namespace game
