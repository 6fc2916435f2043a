#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kSameRotation = 1.0f - 1e-6f;

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Sum(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Quaternion Negated(const Quaternion& q) { return Scaled(q, -1.0f); }

float WrapDegrees(float radians) { return Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f); }

// Orthonormal basis (columns right, up, forward) to quaternion; picks the largest diagonal term
// so the square root never works on a value near zero.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const float trace = r.x + u.y + f.z;
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        return {(u.z - f.y) * s, (f.x - r.z) * s, (r.y - u.x) * s, 0.25f / s};
    }
    if (r.x > u.y && r.x > f.z) {
        const float s = 2.0f * std::sqrt(1.0f + r.x - u.y - f.z);
        return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    }
    if (u.y > f.z) {
        const float s = 2.0f * std::sqrt(1.0f + u.y - r.x - f.z);
        return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    }
    const float s = 2.0f * std::sqrt(1.0f + f.z - r.x - u.y);
    return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
}

// A unit vector perpendicular to the unit vector v, as close to world up as possible, so a half
// turn about it stays level when it can. Projections shorter than 0.1 are too noisy to use.
Vector3 AnyPerpendicular(const Vector3& v) {
    const Vector3 level = Vector3::ProjectOnPlane(Vector3::up, v);
    if (level.sqrMagnitude() > 0.01f) return level.Normalized();
    return Vector3::ProjectOnPlane(Vector3::right, v).Normalized();
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Quaternion Quaternion::Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalized();
    // Entries of the rotation matrix R = Ry * Rx * Rz: m12 = -sin(pitch), and the (m02, m22) pair
    // is cos(pitch) * (sin(yaw), cos(yaw)).
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float cosPitch = std::hypot(m02, m22);
    const float pitch = std::atan2(-m12, cosPitch);
    const Quaternion qx = AngleAxis(pitch * Mathf::Rad2Deg, Vector3::right);
    if (cosPitch < 1e-5f) {
        const Quaternion qy = q * Inverse(qx);
        return {WrapDegrees(pitch), WrapDegrees(2.0f * std::atan2(qy.y, qy.w)), 0.0f};
    }
    const float yaw = std::atan2(m02, m22);
    // Roll from what remains once yaw and pitch are undone, so any error in yaw near the pole is
    // absorbed by roll instead of tilting the result.
    const Quaternion qz = Inverse(AngleAxis(yaw * Mathf::Rad2Deg, Vector3::up) * qx) * q;
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(2.0f * std::atan2(qz.z, qz.w))};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::zero) return identity;
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3::zero) {
        // Looking straight down keeps the top of the view toward +z, straight up toward -z.
        const Vector3 altUp = std::fabs(f.y) < 0.9f ? Vector3::up : (f.y < 0.0f ? Vector3::forward : Vector3::back);
        r = Vector3::Cross(altUp, f).Normalized();
    }
    // Re-derive right from up so the basis stays orthonormal when up was nearly parallel to forward.
    const Vector3 u = Vector3::Cross(f, r).Normalized();
    return Normalize(FromBasis(Vector3::Cross(u, f), u, f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    if (from.Normalized() == Vector3::zero || to.Normalized() == Vector3::zero) return identity;
    // (a x b, |a||b| + a.b) is twice the half-way rotation. In double, because near a half turn
    // both parts are differences of nearly equal numbers.
    const double ax = from.x, ay = from.y, az = from.z;
    const double bx = to.x, by = to.y, bz = to.z;
    const double lengths = std::sqrt((ax * ax + ay * ay + az * az) * (bx * bx + by * by + bz * bz));
    const double w = lengths + ax * bx + ay * by + az * bz;
    if (w <= 1e-12 * lengths) return AngleAxis(180.0f, AnyPerpendicular(from.Normalized()));
    const double x = ay * bz - az * by;
    const double y = az * bx - ax * bz;
    const double z = ax * by - ay * bx;
    const double scale = 1.0 / std::sqrt(x * x + y * y + z * z + w * w);
    return {static_cast<float>(x * scale), static_cast<float>(y * scale), static_cast<float>(z * scale),
            static_cast<float>(w * scale)};
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    if (d > kSameRotation) return 0.0f;
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float lengthSquared = Dot(q, q);
    if (lengthSquared < 1e-12f) return identity;
    const float s = 1.0f / lengthSquared;
    return {-q.x * s, -q.y * s, -q.z * s, q.w * s};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-6f) return identity;
    return Scaled(q, 1.0f / length);
}

Quaternion Quaternion::Normalized() const { return Normalize(*this); }

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion near = Dot(a, b) < 0.0f ? Negated(b) : b;
    return Normalize(Sum(Scaled(a, 1.0f - t), Scaled(near, t)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    const Quaternion near = d < 0.0f ? Negated(b) : b;
    d = std::fabs(d);
    // Nearly parallel: sin(theta) vanishes and the linear blend is as good.
    if (d > 0.9995f) return LerpUnclamped(a, near, t);
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(Sum(Scaled(a, wa), Scaled(near, wb)));
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(axis, v);
    return v + q.w * t + Vector3::Cross(axis, t);
}

bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Quaternion::Dot(a, b)) > kSameRotation;
}

bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

} // namespace engine
