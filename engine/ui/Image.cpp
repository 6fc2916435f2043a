#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiBuilder.h"

namespace engine {

namespace {

// The point where a ray from the centre at `degrees` leaves the rectangle.
Vector2 Edge(const UiRect& r, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    const Vector2 h = r.size * 0.5f;
    const float tx = std::fabs(d.x) > 1e-6f ? h.x / std::fabs(d.x) : 1e30f;
    const float ty = std::fabs(d.y) > 1e-6f ? h.y / std::fabs(d.y) : 1e30f;
    return r.center() + d * std::min(tx, ty);
}

// A fan from the centre sweeping `sweep` degrees from `start` (negative sweeps run clockwise),
// with the corners it passes so that the edge between two points is always straight.
std::vector<Vector2> RadialFan(const UiRect& r, float start, float sweep) {
    std::vector<Vector2> points{r.center(), Edge(r, start)};
    const float cornerAngle = std::atan2(r.size.y, r.size.x) * Mathf::Rad2Deg;
    const float corners[4] = {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle};
    const float step = sweep >= 0.0f ? 1.0f : -1.0f;
    std::vector<float> passed;
    for (int turn = -1; turn <= 2; ++turn)
        for (float c : corners) {
            const float a = c + 360.0f * static_cast<float>(turn);
            const float along = (a - start) * step;
            if (along > 0.0f && along < std::fabs(sweep)) passed.push_back(along);
        }
    std::sort(passed.begin(), passed.end());
    for (float along : passed) points.push_back(Edge(r, start + along * step));
    points.push_back(Edge(r, start + sweep));
    return points;
}

} // namespace

void Image::Reflect(TypeDecl& d) {
    d.Field("shape", &Image::shape, {{"Rectangle", Shape::Rectangle}, {"Rounded", Shape::Rounded}, {"Circle", Shape::Circle}});
    d.Field("cornerRadius", &Image::cornerRadius);
    // "type" names the component in data, so the field goes by another name there.
    d.Field("imageType", &Image::type, {{"Simple", Type::Simple}, {"Filled", Type::Filled}});
    d.Field("fillMethod", &Image::fillMethod,
            {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
    d.Field("fillOrigin", &Image::fillOrigin);
    d.Field("fillAmount", &Image::fillAmount);
    d.Field("fillClockwise", &Image::fillClockwise);
    d.Operation("SetFillAmount", &Image::SetFillAmount);
}

void Image::Populate(UiBuilder& builder, const UiRect& rect) {
    // A bar sized below zero (an overkill hit) shows nothing rather than a mirrored bar.
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    const float shortSide = std::min(rect.size.x, rect.size.y);
    const float radius = shape == Shape::Circle    ? shortSide * 0.5f
                         : shape == Shape::Rounded ? std::clamp(cornerRadius, 0.0f, shortSide * 0.5f)
                                                   : 0.0f;
    const Color c = drawnColor();
    const float fill = Mathf::Clamp01(fillAmount);
    UiRect part = rect;
    if (type == Type::Filled) {
        if (fill <= 0.0f) return;
        switch (fillMethod) {
        case FillMethod::Horizontal:
            part.size.x *= fill;
            if (fillOrigin == 1) part.min.x = rect.max().x - part.size.x;
            break;
        case FillMethod::Vertical:
            part.size.y *= fill;
            if (fillOrigin == 1) part.min.y = rect.max().y - part.size.y;
            break;
        case FillMethod::Radial360: {
            if (fill >= 1.0f) break;
            const float start = 270.0f + 90.0f * static_cast<float>(std::clamp(fillOrigin, 0, 3));
            builder.ShapeFan(RadialFan(rect, start, fillClockwise ? -360.0f * fill : 360.0f * fill), rect, radius, c);
            return;
        }
        }
    }
    const Vector2 lo = part.min, hi = part.max();
    builder.ShapeFan({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, rect, radius, c);
}

} // namespace engine
