/*
 * Works out an element's size from its anchors and sizeDelta, and back again, asking UiSystem for
 * the parent rectangle on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RectTransform::Reflect(TypeDecl& d) {
    d.Field("anchorMin", &RectTransform::anchorMin);
    d.Field("anchorMax", &RectTransform::anchorMax);
    d.Field("pivot", &RectTransform::pivot);
    d.Field("anchoredPosition", &RectTransform::anchoredPosition);
    d.Field("sizeDelta", &RectTransform::sizeDelta);
}

Vector2 RectTransform::parentSize() const { return UiSystem::ParentRect(*this).size; }

Vector2 RectTransform::size() const {
    return Vector2::Scale(anchorMax - anchorMin, parentSize()) + sizeDelta;
}

void RectTransform::SetSize(const Vector2& size) {
    // The inverse of size(): with anchors 0 and 1 in a parent 1000 wide, a width of 900 stores
    // -100.
    sizeDelta = size - Vector2::Scale(anchorMax - anchorMin, parentSize());
}

} // namespace engine
