#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// The arithmetic of interface rectangles, apart from any object so it can be checked on its own.
// Units are canvas units: reference pixels on a screen canvas, the canvas's own units in the world.

// A rectangle placed in its parent's space: `position` is where its pivot lies, `size` its
// width and height. Its corners in its own space run from -pivot * size to (1 - pivot) * size.
struct RectPlacement {
    Vector2 position;
    Vector2 size;
};

// Anchors are fractions of the parent rectangle (whose lower-left corner is parentMin); the
// rectangle's size is the anchors' span plus sizeDelta; its pivot sits at anchoredPosition from
// the point between the anchors that the pivot names.
RectPlacement PlaceRect(const Vector2& parentMin, const Vector2& parentSize, const Vector2& anchorMin,
                        const Vector2& anchorMax, const Vector2& pivot, const Vector2& anchoredPosition,
                        const Vector2& sizeDelta);

// Window pixels per canvas unit for a screen canvas designed at `reference` on a screen of
// `screen` pixels:
//  - expand (match < 0): the whole reference stays visible; the canvas grows along the longer side.
//    On a screen wider than tall, a `landscapeHeight` above 0 (reference units) is fitted instead
//    of the reference's height when it is less: a portrait layout keeps its size on a landscape
//    window instead of shrinking to fit all of its height there;
//  - match in 0..1: blends (in log scale) between fitting the width (0) and the height (1).
float CanvasScale(const Vector2& screen, const Vector2& reference, float match, float landscapeHeight = 0.0f);

} // namespace engine
