#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

// A pop-up text of the world canvas: faces the camera, flies away from the viewer and up, and
// destroys itself once its time is over.
class TextPop : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;  // the label
    float speed = 10.0f;                // flight speed away from the viewer, units per second (up: half)
    float timer = 1.0f;                 // remaining life, seconds

    void TextSet(const std::string& txt);

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
