#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/GameState.h"

namespace game {

// One piece of the castle (a child of the castle's Parts). A piece shown while the player looks
// on (after the castle has settled, see Castle::settled) arrives: it rises out of the ground
// with a shudder, lands with a swell of its scale, plays `clip`, and `myShowcase` swings round to
// show it for `showTime` seconds. Pieces the saved tier had already earned simply stand there.
class CastlePiece : public engine::Behaviour {
public:
    float rise = 8.0f;        // metres below its place that it starts from
    float duration = 1.6f;    // seconds to rise
    float shake = 0.12f;      // metres of sideways shudder while it rises, fading as it lands
    engine::AssetRef<engine::AudioClip> clip;           // the sound of its arrival; optional
    engine::Handle<engine::OrbitCamera> myShowcase;     // the camera that shows it; optional
    float showHeading = 0.0f; // degrees: the showcase camera's heading for this piece
    float showTime = 3.0f;    // seconds the showcase stays on after the piece starts to rise

    // Whether it is rising now.
    bool arriving() const { return arriving_; }

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Arrive();
    void Land();

    // The piece the showcase was last turned to: an earlier one does not switch it off under it.
    static constexpr StateView<&Singletons::showcasePiece> lastShown_{};

    engine::Vector3 rest_;
    bool decided_ = false;  // arrived, or stood there from the start
    bool arriving_ = false;
    float elapsed_ = 0.0f;
    float showLeft_ = 0.0f;
};

} // namespace game
