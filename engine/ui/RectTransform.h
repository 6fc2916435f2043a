#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeDecl;

// The rectangle of an interface element, laid out in its parent's rectangle (the parent object's
// RectTransform, or the canvas). Units are canvas units: reference pixels (1080 x 1920 portrait)
// on a screen canvas, the canvas's own units in the world.
//
// The element is drawn where its rectangle puts it, then moved, turned and scaled by its object's
// Transform (which interface elements usually leave at rest): world-space labels that fly or face
// the camera move their Transform; panels and bars change these fields.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};      // fractions of the parent rectangle, (0, 0) its lower left
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};          // the rectangle's own point that is placed (fractions)
    Vector2 anchoredPosition;           // the pivot's offset from its point between the anchors
    Vector2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span: the size when they meet

    // Width and height as laid out in the parent now.
    Vector2 size() const;
    // Makes the laid-out size `size` by changing sizeDelta, whatever the anchors.
    void SetSize(const Vector2& size);
    // The parent rectangle's size; the canvas's for a canvas's direct child, 0 x 0 for a root.
    Vector2 parentSize() const;

    static void Reflect(TypeDecl& d);
};

} // namespace engine
