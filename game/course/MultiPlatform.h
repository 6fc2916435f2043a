#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IEventCheck.h"

namespace engine {
class Text;
}

namespace game {

// A choice gate, one of a pair across the course. Passing it multiplies, adds to or raises the
// hero's power by a percentage, then both gates of the pair go dark. The bonus is drawn before the
// first frame from `modder` and `amount`.
class MultiPlatform : public engine::Behaviour, public IEventCheck {
public:
    engine::Handle<MultiPlatform> OtherPlatform;   // the other gate of the pair; empty for a lone gate
    engine::Handle<engine::GameObject> myCanvas;   // the label canvas, hidden once spent
    engine::Handle<engine::Text> Text;             // shows the bonus
    engine::AssetRef<engine::AudioClip> mySFX;     // played when the hero passes
    bool charge = true;                            // live; false once spent
    int modder = 0;                                // 0 draw the kind, 1 multiply, 2 add, 3 percentage
    engine::Vector2 amount;                        // draw range (x lowest, y highest); zero: the kind's own
    float multiplier = 1.0f;                       // acts above 1
    float addition = 0.0f;                         // acts above 0
    float percent = 0.0f;                          // fraction (0.75 = 75 %); acts above 0

    // Charges the gate and draws its bonus of kind `choise` (0 or less: a random kind 1-3, logged;
    // 4 or more: x2) from `range` (zero: 1.5-4 for multiply, 1000-10000 for add).
    void SetPlatform(int choise, engine::Vector2 range);
    // Spends the gate: no charge, label canvas off.
    void ClearPlatform();
    // The hero entered the gate: applies the bonus once, spends the pair, refreshes the power label.
    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
};

} // namespace game
