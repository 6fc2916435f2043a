/*
 * An orb's fields are both its settings and its payload: a spawner may overwrite some through
 * SetMe, and PayTo later hands the hero whatever they hold. A field at its neutral value (0, 1 for
 * the multipliers, or false) switches that effect off. OnCollect then ends the orb's life.
 */
#include "game/course/Orb.h"

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/SpawnerPowerUps.h"
#include "game/player/Player.h"
#include "game/services/ManagerAudio.h"

namespace game {

void Orb::Reflect(engine::TypeDecl& d) {
    d.Field("mySFX", &Orb::mySFX);
    d.Field("Spawner", &Orb::Spawner).Optional();
    d.Field("Mesh", &Orb::Mesh);
    d.Field("essense", &Orb::essense);
    d.Field("aegis", &Orb::aegis);
    d.Field("obfuscate", &Orb::obfuscate);
    d.Field("health", &Orb::health);
    d.Field("multiMelee", &Orb::multiMelee);
    d.Field("multiRange", &Orb::multiRange);
    d.Field("regenTimer", &Orb::regenTimer);
    d.Field("speedTimer", &Orb::speedTimer);
    d.Field("rotangle", &Orb::rotangle);
    d.Field("rotspeed", &Orb::rotspeed);
    d.Operation("Collect", &Orb::Collect);
}

void Orb::Start() {
    // Orbs side by side should not spin in step.
    Mesh->Rotate(rotangle * static_cast<float>(engine::Random::Range(0, 360)));
}

// Scaled by frame time, so a weight of 9 at rotspeed 10 turns 90 degrees a second at any frame
// rate.
void Orb::Update() { Mesh->Rotate(rotangle * rotspeed * engine::Time::deltaTime()); }

// The tests match those in PayTo, so `value` resizes an active effect but never turns on an idle
// one. An orb with health 20 and multiMelee 2 given 50 ends with health 50 and multiMelee still 2.
void Orb::SetMe(const engine::Handle<SpawnerPowerUps>& spnr, float ess, float value) {
    Spawner = spnr;
    if (ess > 0.0f) essense = ess;
    if (value <= 0.0f) return;
    if (health > 0.0f) health = value;
    else if (multiMelee > 1.0f) multiMelee = value;
    else if (multiRange > 1.0f) multiRange = value;
    else if (regenTimer > 0.0f) regenTimer = value;
    else if (speedTimer > 0.0f) speedTimer = value;
}

void Orb::PayTo(Player& hero) {
    hero.AddPower(essense);
    if (aegis) hero.AegisVail();
    if (health > 0.0f) hero.AddHealth(health);
    if (multiMelee > 1.0f) hero.SetMultiMelee(multiMelee);
    if (multiRange > 1.0f) hero.SetMultiRange(multiRange);
    if (regenTimer > 0.0f) hero.TimerRegen(regenTimer);
    if (speedTimer > 0.0f) hero.TimerSpeed(speedTimer);
    if (obfuscate) hero.Obfuscate();
}

void Orb::OnCollect() {
    if (Spawner) Spawner->SetTimer();
    ManagerAudio::Play(mySFX, 1.0f);
    engine::Destroy(&gameObject());
}

} // namespace game
