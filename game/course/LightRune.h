#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/Collectable.h"

namespace game {

// A hidden rune: before its first frame it hides at a random place in one of the stage's light
// cubes (objects tagged "LightCube" with a mesh renderer); the hero's pickup sensor pays a power
// bonus for it and its Collect moves the lit stage (Macros::LightStage) to another stage. A
// stage without light cubes leaves the rune where it stands and says so once. Collected once,
// like an orb (Collectable).
class LightRune : public engine::Behaviour, public Collectable {
public:
    engine::AssetRef<engine::AudioClip> mySFX;  // played when collected
    engine::Handle<engine::Transform> mesh;     // the visible model that spins
    engine::Vector3 rotangle;                   // spin axis weights
    float rotspeed = 10.0f;                     // spin rate factor

    // The lit stage that collecting from `lit` in a build of `scenes` moves to with step `step`
    // (1 to scenes - 3): past the last stage but one it wraps round.
    static int NextLightStage(int lit, int step, int scenes);
    // The bonus for `power`: power × tier ^ exponent, truncated toward zero and kept within the
    // int range (0 for a non-finite result).
    static int Bonus(float power, int tier, float exponent);
    // AddPower of the bonus for the hero's power at the saved Tier and the difficulty's exponent.
    void PayTo(Player& hero) override;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

private:
    // Moves the lit stage, plays the sound, removes the rune. With fewer than four scenes there
    // is no other stage to move to: it stays.
    void OnCollect() override;
};

} // namespace game
