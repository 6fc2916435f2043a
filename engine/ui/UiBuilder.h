#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderFrame.h"

namespace engine {

struct Texture;

// A rectangle in an element's own space (canvas units).
struct UiRect {
    Vector2 min;
    Vector2 size;
    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    bool Contains(const Vector2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

// Turns an element's shapes and glyphs into interface triangles for the renderer.
class UiBuilder {
public:
    UiBuilder(UiDrawList& list, const Matrix4x4& toOutput, float pixelsPerUnit, bool clip, const int clipRect[4]);

    // A convex polygon given as a fan from points[0], cut from a shape (rounded by `radius`)
    // that fills `shapeRect`.
    void ShapeFan(const std::vector<Vector2>& points, const UiRect& shapeRect, float radius, const Color& color);
    // A textured rectangle from `lo` to `hi` with atlas coordinates uvLo to uvHi; mode 1 or 2
    // (see UiVertex); outline in atlas distance units for mode 1.
    void Glyph(const Texture* atlas, const Vector2& lo, const Vector2& hi, const Vector2& uvLo, const Vector2& uvHi,
               const Color& color, const Color& outlineColor, float outline, int mode);
    // Window pixels per canvas unit where this element is drawn (1 in the world).
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    UiVertex Vertex(const Vector2& p, const Vector2& uv, const Color& c, const Color& c2, float p0, float p1, float p2,
                    float mode) const;
    UiDrawList& list_;
    Matrix4x4 toOutput_;
    float pixelsPerUnit_;
    bool clip_;
    int clipRect_[4];
};

} // namespace engine
