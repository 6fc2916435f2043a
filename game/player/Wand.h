#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Player;
class RingShot;

// The hero's ranged weapon: while it has a target it fires a homing ring shot every `timerCD`
// seconds, the first on the first frame with the target. The target comes from the scene
// (WandSight hands over the damageable nearest the hero); the wand never looks for one itself.
class Wand : public engine::Behaviour {
public:
    engine::AssetRef<engine::AudioClip> sfxShoot;  // firing sound
    engine::Handle<Player> myPlayer;               // its team becomes each shot's
    engine::Handle<RingShot> bullet;               // template cloned for every shot
    engine::Handle<engine::Transform> target;      // what it fires at; none: idle
    float timer = 1.0f;     // seconds until the next shot; held at 0 while idle
    float timerCD = 0.3f;   // seconds between shots
    float multi = 1.0f;     // damage multiplier handed to each shot (ranged power-up)

    void SetMulti(float set) { multi = set; }
    // Takes `targ` when its object is a damageable that still has health; otherwise nothing changes.
    void GetTarget(const engine::Handle<engine::Transform>& targ);
    void FreeTarget() { target = nullptr; }

    static void Reflect(engine::TypeDecl& d);
    void Update() override;

private:
    void Shoot();
};

} // namespace game
