#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

// A countdown label over a power-up spawner: always faces the camera; its owner writes it and
// destroys it.
class TextTimer : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;  // the label

    void TextSet(const std::string& txt);
    // Destroys the label's object (at the end of the frame).
    void TextDestroy();

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
