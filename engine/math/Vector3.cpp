/*
 * Computes lengths, angles, projections, blends and damped motion for 3D vectors on top of the
 * inline operators, Dot and Cross. The functions keep no state; SmoothDamp instead reads and
 * rewrites the velocity its caller holds, so each moving value needs its own.
 */
#include "engine/math/Vector3.h"

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::Normalized() const { return Normalize(*this); }

Vector3 Vector3::Normalize(const Vector3& v) {
    const float length = v.magnitude();
    if (length <= 1e-5f) return zero;
    return v / length;
}

float Vector3::operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : i == 1 ? y : z;
}

float& Vector3::operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : i == 1 ? y : z;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Keeps rounding from taking the ratio outside the range of acos, which would give NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis only decides the sign; the size is the full angle between the vectors, not the turn
    // measured around the axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // Returning target itself makes the arrival exact and avoids dividing by a zero distance. A
    // negative delta moves away.
    if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float lengthSquared = onNormal.sqrMagnitude();
    if (lengthSquared < 1e-15f) return zero;
    // Dividing by the squared length cancels the normal's own length: (3, 4, 0) on (2, 0, 0) gives
    // 6 / 4 = 1.5, so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / lengthSquared);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // With a nearly zero normal the projection is zero and v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& inNormal) {
    // For (1, -1, 0) and normal (0, 1, 0) the dot is -1, so the result is (1, 1, 0). A normal that
    // is not unit length would scale the correction by its squared length.
    return direction - 2.0f * Dot(inNormal, direction) * inNormal;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.Normalized() * maxLength;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    // fmin and fmax ignore a NaN when the other operand is a number.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN time step also returns here.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // Must use the incoming velocity, so it comes before the update. At rest 10 from the target,
    // with omega 2, a step of 0.5 and no speed limit reached, temp is 10, velocity becomes about
    // -7.37 and the remaining offset about 7.37.
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    // When the offset was limited, current - change is a nearer goal than target, which is what
    // bounds the speed.
    Vector3 output = (current - change) + (change + temp) * e;
    // Past the target means the offset to it flipped direction: stop there instead.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        // Clearing the velocity stops the next call from carrying on past the target.
        velocity = zero;
    }
    return output;
}

} // namespace engine
