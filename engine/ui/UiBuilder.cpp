/*
 * Turns shapes and glyph quads into triangles in a draw list, under the clip given at
 * construction. Both drawing calls set the list's state with a Begin call before they add
 * triangles. Vertex moves each corner into output space but leaves the parameters in the caller's
 * units; the last of them is the mode, 0 for shapes and the caller's value for glyphs.
 */
#include "engine/ui/UiBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamping comes before the conversion, so a colour above 1 gives 255 rather than wrapping round;
// 0.5 gives 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Bytes(const Color& c, std::uint8_t out[4]) {
    out[0] = Byte(c.r);
    out[1] = Byte(c.g);
    out[2] = Byte(c.b);
    out[3] = Byte(c.a);
}

} // namespace

UiBuilder::UiBuilder(UiDrawList& list, const Matrix4x4& toOutput, float pixelsPerUnit, bool clip, const int clipRect[4])
    : list_(list), toOutput_(toOutput), pixelsPerUnit_(pixelsPerUnit), clip_(clip) {
    std::copy(clipRect, clipRect + 4, clipRect_);
}

UiVertex UiBuilder::Vertex(const Vector2& p, const Vector2& uv, const Color& c, const Color& c2, float p0, float p1,
                           float p2, float mode) const {
    const Vector3 out = toOutput_.MultiplyPoint3x4(Vector3(p.x, p.y, 0.0f));
    UiVertex v{};
    v.x = out.x;
    v.y = out.y;
    v.z = out.z;
    v.u = uv.x;
    v.v = uv.y;
    Bytes(c, v.color);
    Bytes(c2, v.color2);
    v.params[0] = p0;
    v.params[1] = p1;
    v.params[2] = p2;
    v.params[3] = mode;
    return v;
}

void UiBuilder::ShapeFan(const std::vector<Vector2>& points, const UiRect& shapeRect, float radius, const Color& color) {
    if (points.size() < 3 || color.a <= 0.0f) return;
    list_.BeginAnyTexture(clip_, clipRect_);
    const Vector2 c = shapeRect.center();
    const Vector2 half = shapeRect.size * 0.5f;
    // For shapes the uv pair is the point's offset from the shape's centre, not a place in a
    // texture. The half size and radius describe the whole shapeRect, however little of it the
    // points cover.
    auto vertex = [&](const Vector2& p) { return Vertex(p, p - c, color, Color::clear, half.x, half.y, radius, 0.0f); };
    const UiVertex first = vertex(points[0]);
    // Every triangle shares points[0]: four points give (0, 1, 2) and (0, 2, 3).
    for (std::size_t i = 1; i + 1 < points.size(); ++i) list_.Triangle(first, vertex(points[i]), vertex(points[i + 1]));
}

void UiBuilder::Glyph(const Texture* atlas, const Vector2& lo, const Vector2& hi, const Vector2& uvLo, const Vector2& uvHi,
                      const Color& color, const Color& outlineColor, float outline, int mode) {
    list_.Begin(atlas, clip_, clipRect_);
    const float m = static_cast<float>(mode);
    const UiVertex a = Vertex(lo, uvLo, color, outlineColor, outline, 0, 0, m);
    const UiVertex b = Vertex({hi.x, lo.y}, {uvHi.x, uvLo.y}, color, outlineColor, outline, 0, 0, m);
    const UiVertex c = Vertex(hi, uvHi, color, outlineColor, outline, 0, 0, m);
    const UiVertex d = Vertex({lo.x, hi.y}, {uvLo.x, uvHi.y}, color, outlineColor, outline, 0, 0, m);
    list_.Triangle(a, b, c);
    list_.Triangle(a, c, d);
}

} // namespace engine
