/*
 * Computes lengths, angles, blends and limited steps for 2D vectors on top of the inline operators
 * and sqrMagnitude. Lengths that are zero or nearly so are caught before they are divided by.
 */
#include "engine/math/Vector2.h"

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::Normalized() const { return Normalize(*this); }

Vector2 Vector2::Normalize(const Vector2& v) {
    const float length = v.magnitude();
    if (length <= 1e-5f) return zero;
    return v / length;
}

float Vector2::operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
}

float& Vector2::operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past ±1, where acos would return NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the z of the 3D cross product: (1, 0) to (0, 1) gives 1, hence +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    // A t outside [0, 1] extrapolates: from 0 to 10, t = 1.5 gives 15.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // The zero test prevents 0 / 0 below. A negative delta skips the early return and moves away
    // from target.
    if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.Normalized() * maxLength;
}

} // namespace engine
