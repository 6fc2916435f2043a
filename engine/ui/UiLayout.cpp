/*
 * Pure arithmetic on its arguments: one function places a child rectangle in its parent, the other
 * finds a screen canvas's scale.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectPlacement PlaceRect(const Vector2& parentMin, const Vector2& parentSize, const Vector2& anchorMin,
                        const Vector2& anchorMax, const Vector2& pivot, const Vector2& anchoredPosition,
                        const Vector2& sizeDelta) {
    const Vector2 lo = parentMin + Vector2::Scale(anchorMin, parentSize);
    const Vector2 hi = parentMin + Vector2::Scale(anchorMax, parentSize);
    const Vector2 span = hi - lo;
    RectPlacement r;
    r.size = span + sizeDelta;
    // Across a parent 1000 wide from 0, anchors 0 and 1, pivot 0.5 and sizeDelta -40 give size 960
    // and position 500.
    r.position = lo + Vector2::Scale(span, pivot) + anchoredPosition;
    return r;
}

float CanvasScale(const Vector2& screen, const Vector2& reference, float match, float landscapeHeight) {
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float sx = screen.x / reference.x, sy = screen.y / reference.y;
    if (match < 0.0f) {
        const bool landscape = screen.x > screen.y && landscapeHeight > 0.0f;
        const float fitY = landscape ? screen.y / std::min(reference.y, landscapeHeight) : sy;
        return std::max(std::min(sx, fitY), 1e-4f);
    }
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Logs make opposite ratios cancel: sx 2 and sy 0.5 at match 0.5 give 1, where a plain average
    // gives 1.25.
    return std::max(std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m), 1e-4f);
}

} // namespace engine
