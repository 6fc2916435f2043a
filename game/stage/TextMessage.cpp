/*
 * Fills in a cloned message, which then stays until FreeUp destroys its whole object, not just
 * this component.
 */
#include "game/stage/TextMessage.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TextMessage::Reflect(engine::TypeDecl& d) {
    d.Field("Text", &TextMessage::Text);
    d.Operation("SetText", &TextMessage::SetText);
    d.Operation("FreeUp", &TextMessage::FreeUp);
}

void TextMessage::SetText(const std::string& text) {
    // Without a RectTransform the position is left alone and the text is still set.
    if (auto rect = GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0.0f, 0.0f};
    Text->text = text;
}

void TextMessage::FreeUp() { engine::Destroy(&gameObject()); }

} // namespace game
