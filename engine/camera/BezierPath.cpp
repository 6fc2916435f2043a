/*
 * Answers where a path is, and which way it faces, at a distance along it. Bezier parameters do
 * not advance evenly with distance, so Rebuild samples the curve into a table of running lengths,
 * and Locate searches that table and interpolates back to a segment and t. The point and rotation
 * queries evaluate the curve there and apply the object's transform. The table is built on first
 * use if empty, but a filled one is not refreshed when knots change, so Rebuild must follow such
 * edits.
 */
#include "engine/camera/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace engine {

void BezierKnot::Reflect(StructDecl& d) {
    d.Field("position", &BezierKnot::position);
    d.Field("tangentIn", &BezierKnot::tangentIn);
    d.Field("tangentOut", &BezierKnot::tangentOut);
    d.Field("roll", &BezierKnot::roll);
}

void BezierPath::Reflect(TypeDecl& d) {
    d.Field("knots", &BezierPath::knots);
    d.Field("looped", &BezierPath::looped);
    d.Field("resolution", &BezierPath::resolution);
}

int BezierPath::SegmentCount() const {
    const int n = static_cast<int>(knots.size());
    if (n < 2) return 0;
    // Four knots make 3 segments when open and 4 when looped.
    return looped ? n : n - 1;
}

Vector3 BezierPath::LocalPoint(int segment, float t) const {
    const BezierKnot& a = knots[static_cast<std::size_t>(segment)];
    // The modulo only matters for the closing segment of a looped path, whose end is knot 0.
    const BezierKnot& b = knots[static_cast<std::size_t>((segment + 1) % static_cast<int>(knots.size()))];
    const Vector3 p0 = a.position, p1 = a.position + a.tangentOut, p2 = b.position + b.tangentIn, p3 = b.position;
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector3 BezierPath::LocalTangent(int segment, float t) const {
    const BezierKnot& a = knots[static_cast<std::size_t>(segment)];
    const BezierKnot& b = knots[static_cast<std::size_t>((segment + 1) % static_cast<int>(knots.size()))];
    const Vector3 p0 = a.position, p1 = a.position + a.tangentOut, p2 = b.position + b.tangentIn, p3 = b.position;
    const float u = 1.0f - t;
    Vector3 d = (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
    if (d.sqrMagnitude() < 1e-10f) d = p3 - p0;  // both handles zero at an end: use the chord
    return d;
}

void BezierPath::Rebuild() const {
    table_.clear();
    const int segments = SegmentCount();
    // At least one step, since the count divides below.
    const int steps = std::clamp(resolution, 1, 200);
    if (segments == 0) return;
    table_.push_back({0.0f, 0, 0.0f});
    float total = 0.0f;
    Vector3 last = LocalPoint(0, 0.0f);
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const Vector3 p = LocalPoint(s, t);
            total += Vector3::Distance(last, p);
            last = p;
            // Adds no t = 0 entry for later segments: the t = 1 entry of the segment before stands
            // for the same point. Locate depends on this.
            table_.push_back({total, s, t});
        }
}

float BezierPath::PathLength() const {
    if (table_.empty() && SegmentCount() > 0) Rebuild();
    return table_.empty() ? 0.0f : table_.back().distance;
}

const BezierPath::Sample* BezierPath::Locate(float distance, float& t, int& segment) const {
    const float length = PathLength();
    if (table_.empty()) return nullptr;
    // On a path 10 long, 12 becomes 2 and -3 becomes 7. A path of zero length stays at 0 rather
    // than wrapping by zero.
    const float d = length > 0.0f ? Mathf::Repeat(distance, length) : 0.0f;
    // Finds the first sample strictly beyond d; the two adjustments below keep both `it` and the
    // entry before it inside the table, which holds at least two entries here.
    auto it = std::upper_bound(table_.begin(), table_.end(), d, [](float v, const Sample& s) { return v < s.distance; });
    if (it == table_.begin()) ++it;
    if (it == table_.end()) --it;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    const float span = hi.distance - lo.distance;
    const float f = span > 0.0f ? (d - lo.distance) / span : 0.0f;
    // When the pair straddles a knot, lo carries t = 1 of the earlier segment, which is t = 0 of
    // hi's. Without the reset, t would run backwards from 1.
    const float loT = lo.segment == hi.segment ? lo.t : 0.0f;
    segment = hi.segment;
    t = loT + (hi.t - loT) * f;
    return &hi;
}

Vector3 BezierPath::PointAtDistance(float distance) const {
    float t = 0.0f;
    int segment = 0;
    // With fewer than two knots there is no curve: a single knot gives its own position, none
    // gives the object's.
    if (!Locate(distance, t, segment)) return knots.empty() ? transform().position() : transform().position() + transform().rotation() * knots[0].position;
    return transform().position() + transform().rotation() * LocalPoint(segment, t);
}

Quaternion BezierPath::RotationAtDistance(float distance) const {
    float t = 0.0f;
    int segment = 0;
    if (!Locate(distance, t, segment)) return transform().rotation();
    const float rollA = knots[static_cast<std::size_t>(segment)].roll;
    const float rollB = knots[static_cast<std::size_t>((segment + 1) % static_cast<int>(knots.size()))].roll;
    const Quaternion along = Quaternion::LookRotation(LocalTangent(segment, t), Vector3::up);
    // Read right to left: roll about the local forward axis, then turn to face along the path,
    // then the object's rotation. Roll is blended by t within the segment, not by distance.
    return transform().rotation() * along * Quaternion::AngleAxis(Mathf::Lerp(rollA, rollB, t), Vector3::forward);
}

} // namespace engine
