#pragma once
#include "engine/ui/Graphic.h"

namespace engine {

// A flat shape filling its rectangle: a rectangle, a rounded rectangle or a circle (an ellipse in
// a rectangle that is not square). Filled images show only the fillAmount part: bars, cooldowns.
class Image : public Graphic {
public:
    enum class Shape { Rectangle, Rounded, Circle };
    enum class Type { Simple, Filled };
    // Horizontal: from the left (origin 0) or right (1); Vertical: from the bottom (0) or top (1);
    // Radial360: round from the bottom (0), right (1), top (2) or left (3).
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Shape shape = Shape::Rectangle;
    float cornerRadius = 16.0f;  // canvas units, for Rounded
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;     // 0..1 (values outside are clamped)
    bool fillClockwise = true;

    // For buttons and animation events: fillAmount = amount.
    void SetFillAmount(float amount) { fillAmount = amount; }
    void Populate(UiBuilder& builder, const UiRect& rect) override;
    static void Reflect(TypeDecl& d);
};

} // namespace engine
