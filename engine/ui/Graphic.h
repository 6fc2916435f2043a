#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class UiBuilder;
struct UiRect;

// Something an interface element shows (Image, Text). Drawn in hierarchy order within its canvas:
// later siblings and children over earlier ones. A raycast target is what pointer events hit.
class Graphic : public Behaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    // The colour drawn: `color` times the tint a button under it sets (white when none).
    Color drawnColor() const { return color * tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }

    // Adds its triangles for the rectangle `rect` (element space, canvas units).
    virtual void Populate(UiBuilder& builder, const UiRect& rect) = 0;

    static void Reflect(TypeDecl& d);

private:
    Color tint_ = Color::white;
};

} // namespace engine
