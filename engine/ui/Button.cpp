/*
 * Remembers whether a pointer is down and turns clicks into calls, while LateUpdate alone sets the
 * colour. Awake looks for a graphic on the same object when the data names none; if there is still
 * none, tinting is skipped and clicks work as before.
 */
#include "engine/ui/Button.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Reflect(TypeDecl& d) {
    d.Field("onClick", &Button::onClick);
    d.Field("interactable", &Button::interactable);
    d.Field("targetGraphic", &Button::targetGraphic).Optional();
    d.Field("normalColor", &Button::normalColor);
    d.Field("pressedColor", &Button::pressedColor);
    d.Field("disabledColor", &Button::disabledColor);
}

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    // An operation or a listener may destroy this button or load a scene: take the lists first.
    const auto calls = onClick;
    for (const OperationCall& call : calls) call.Invoke();
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = true; }
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::LateUpdate() {
    if (!targetGraphic) return;
    // Disabled wins over pressed, so a button switched off while held shows disabledColor from the
    // next LateUpdate.
    targetGraphic->SetTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

} // namespace engine
