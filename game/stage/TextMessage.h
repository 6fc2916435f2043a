#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

// A message cloned by the HUD; its animation calls FreeUp at its end.
class TextMessage : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;  // the label

    // Puts it on its anchor with `text`.
    void SetText(const std::string& text);
    // Destroys the message's object.
    void FreeUp();

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
