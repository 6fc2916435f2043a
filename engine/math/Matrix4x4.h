#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4x4 matrix for placing and projecting points, column-major (m[column * 4 + row]) so that it
// goes to the GPU as it is. Points are columns: M * p.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Matrix4x4 identity;

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& position);
    static Matrix4x4 Scale(const Vector3& scale);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    // Left-handed view space (+z ahead of the camera) to GL clip space, depth -1..1 from near to
    // far. Vertical field of view in degrees; aspect = width / height.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // The box [left, right] x [bottom, top] x [nearPlane, farPlane] to clip space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World to view space of a camera at `position` turned by `rotation`.
    static Matrix4x4 View(const Vector3& position, const Quaternion& rotation);

    // The general inverse; identity when the matrix is singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
    // With the perspective divide when w is neither 0 nor 1.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine only: ignores the projective row.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Vector3 GetColumn3(int column) const { return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2]}; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

} // namespace engine
