#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Positive angles follow the left-hand rule of our world: seen from the positive end of
// the axis looking back at the origin they turn clockwise, so yaw +90 turns +z into +x, pitch +90
// turns +z into -y (forward tilts down) and roll +90 turns +x into +y. Angles in degrees.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // Roll z first, then pitch x, then yaw y, all about the world axes: q = qy * qx * qz.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler);
    // The (x, y, z) that Euler turns back into this rotation, each in [0, 360). At pitch ±90 yaw and
    // roll share an axis: all of that turn is reported as yaw and z is 0.
    Vector3 eulerAngles() const;

    // Turn of `degrees` about `axis` (any length); identity for a zero axis.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // +z along forward, +y as near to up as it can be. Identity when forward's length is 1e-5 or
    // less; when forward is parallel to up, another perpendicular up is chosen.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // The shortest rotation taking from's direction to to's; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // from turned toward to by at most maxDegrees, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees, [0, 180], between two unit rotations; 0 when they are (nearly) equal.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // The opposite rotation; identity for a zero quaternion.
    static Quaternion Inverse(const Quaternion& q);
    // Unit length; identity when the length is below 1e-6.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const;

    // Normalised linear blend the short way; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Constant-speed blend the short way; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// a * b: b first, then a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// v rotated by q (q unit length).
Vector3 operator*(const Quaternion& q, const Vector3& v);
// Same rotation: |Dot(a, b)| > 1 - 1e-6, so q and -q compare equal.
bool operator==(const Quaternion& a, const Quaternion& b);
bool operator!=(const Quaternion& a, const Quaternion& b);

} // namespace engine
