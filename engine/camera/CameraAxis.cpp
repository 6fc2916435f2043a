/*
 * Wraps or clamps a camera axis's value into its range on writing and again on reading, since the
 * fields can be set directly.
 */
#include "engine/camera/CameraAxis.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
float Keep(float v, float lo, float hi, bool wrap) {
    if (!std::isfinite(v)) return lo;
    // An empty or reversed range gives lo, so span below is positive.
    if (hi <= lo) return lo;
    if (!wrap) return std::clamp(v, lo, hi);
    const float span = hi - lo;
    float r = std::fmod(v - lo, span);
    // fmod keeps the dividend's sign: -10 over 0-360 stays -10, then becomes 350.
    if (r < 0.0f) r += span;
    if (r >= span) r = 0.0f;  // fmod of a value just below a multiple can round up to span
    return lo + r;
}
} // namespace

void CameraAxis::Set(float v) { value = Keep(v, min, max, wrap); }

void CameraAxis::SetHeading(float degrees) {
    if (wrap || !std::isfinite(degrees)) {
        Set(degrees);
        return;
    }
    const float middle = 0.5f * (min + max);
    // Whole turns bring the heading nearest the range's middle before clamping: for 100 to 200,
    // -170 becomes 190.
    Set(degrees - 360.0f * std::round((degrees - middle) / 360.0f));
}

float CameraAxis::Value() const { return Keep(value, min, max, wrap); }

void CameraAxis::Reflect(StructDecl& d) {
    d.Field("value", &CameraAxis::value);
    d.Field("min", &CameraAxis::min);
    d.Field("max", &CameraAxis::max);
    d.Field("wrap", &CameraAxis::wrap);
}

} // namespace engine
