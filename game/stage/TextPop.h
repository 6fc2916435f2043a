#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

// A pop-up text of the world canvas: faces the camera, flies away from the viewer and up, and
// destroys itself once its time is over. Rising into the top of the screen it fades out, so a
// gain never covers the score or the health bar there.
class TextPop : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;  // the label
    float speed = 10.0f;                // flight speed away from the viewer, units per second (up: half)
    float timer = 1.0f;                 // remaining life, seconds

    void TextSet(const std::string& txt);

    static void Reflect(engine::TypeDecl& d);
    void Update() override;

    // Screen heights (0 bottom, 1 top) of the text's centre where the fade starts and where the
    // text is gone: below the HUD's score and health bar at any window shape.
    static constexpr float FadeFrom = 0.66f;
    static constexpr float FadeGone = 0.78f;

private:
    float alpha_ = -1.0f;  // the label's own opacity, read at the first frame
};

} // namespace game
