#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/Collectable.h"

namespace game {

class SpawnerPowerUps;

// A spinning pickup with a payload that the hero's pickup sensor applies (power always; each
// other effect when its field says so), after which the orb's Collect tells its spawner, plays
// its sound and removes it. Collected once (Collectable).
class Orb : public engine::Behaviour, public Collectable {
public:
    engine::AssetRef<engine::AudioClip> mySFX;  // played when collected
    engine::Handle<SpawnerPowerUps> Spawner;    // the spawner that made it; empty when placed
    engine::Handle<engine::Transform> Mesh;     // the visible model that spins
    float essense = 100.0f;    // power granted
    bool aegis = false;        // grants the aegis
    bool obfuscate = false;    // grants the shadow veil
    float health = 0.0f;       // health restored; acts above 0
    float multiMelee = 1.0f;   // sword multiplier; acts above 1
    float multiRange = 1.0f;   // wand multiplier; acts above 1
    float regenTimer = 0.0f;   // seconds of regeneration; acts above 0
    float speedTimer = 0.0f;   // seconds of double speed; acts above 0
    engine::Vector3 rotangle;  // spin axis weights, degrees per unit
    float rotspeed = 10.0f;    // spin rate factor

    // A fresh orb from `spnr`: `ess` above 0 replaces its power; `value` above 0 replaces the
    // magnitude of its main power-up (the first active of health, multiMelee, multiRange,
    // regenTimer, speedTimer; none: nothing changes).
    void SetMe(const engine::Handle<SpawnerPowerUps>& spnr, float ess, float value);
    // The payload, in this order: AddPower(essense) always, then the aegis, health, the melee
    // and ranged multipliers, regeneration, speed and the veil, each when its field acts.
    void PayTo(Player& hero) override;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

private:
    // The spawner's countdown restarts, the sound plays, the orb goes at the end of the frame.
    void OnCollect() override;
};

} // namespace game
