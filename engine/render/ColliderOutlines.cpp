/*
 * Walks the world's objects and adds line segments to the frame for the colliders that are active
 * and enabled. A collider's world matrix is rebuilt from the local poses up its parent chain, then
 * Box, Ball or Capsule turns the shape into lines. Other collider kinds add nothing.
 */
#include "engine/render/ColliderOutlines.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr int kCircleSegments = 24;

// Recurses to the root and multiplies back down, so a point goes through its own local pose first
// and the outermost parent's last.
Matrix4x4 WorldMatrix(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

// A circle of `radius` round `centre` in the plane of the unit vectors u and v.
void Circle(RenderFrame& f, const Vector3& centre, const Vector3& u, const Vector3& v, float radius, const Color& c) {
    Vector3 previous = centre + u * radius;
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kCircleSegments;
        const Vector3 p = centre + (u * std::cos(a) + v * std::sin(a)) * radius;
        f.Line(previous, p, c);
        previous = p;
    }
}

void Box(RenderFrame& f, const Matrix4x4& m, const BoxCollider& box, const Color& c) {
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 is +x, -y, +z.
        const Vector3 sign{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
        corners[i] = m.MultiplyPoint3x4(box.center + Vector3::Scale(sign, box.size));
    }
    // Corners one bit apart share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) f.Line(corners[i], corners[i | bit], c);
}

void Ball(RenderFrame& f, const Matrix4x4& m, const Vector3& centre, float radius, const Color& c) {
    // The columns carry the object's scale; normalising leaves directions alone, since the radius
    // passed in is already scaled.
    const Vector3 x = m.GetColumn3(0).Normalized(), y = m.GetColumn3(1).Normalized(), z = m.GetColumn3(2).Normalized();
    Circle(f, centre, x, y, radius, c);
    Circle(f, centre, y, z, radius, c);
    Circle(f, centre, z, x, radius, c);
}

void Capsule(RenderFrame& f, const Matrix4x4& m, const CapsuleCollider& cap, const Color& c) {
    const int axis = static_cast<int>(cap.direction);
    Vector3 cols[3] = {m.GetColumn3(0), m.GetColumn3(1), m.GetColumn3(2)};
    const float along = cols[axis].magnitude();
    // The thickness takes the larger of the two scales across the axis, so the cross-section stays
    // round under uneven scale.
    const float across = std::max(cols[(axis + 1) % 3].magnitude(), cols[(axis + 2) % 3].magnitude());
    const float radius = cap.radius * across;
    // Half the distance between the end centres. Height 2 and radius 0.5 at scale 1 give 0.5; a
    // capsule no taller than its diameter gives 0 and is drawn as a ball.
    const float half = std::max(cap.height * along * 0.5f - radius, 0.0f);
    const Vector3 dir = cols[axis].Normalized();
    const Vector3 u = cols[(axis + 1) % 3].Normalized(), v = cols[(axis + 2) % 3].Normalized();
    const Vector3 centre = m.MultiplyPoint3x4(cap.center);
    const Vector3 a = centre - dir * half, b = centre + dir * half;
    // Whole circles are drawn at both ends, so the inner halves of the caps show too.
    for (const Vector3& end : {a, b}) {
        Circle(f, end, u, v, radius, c);
        Circle(f, end, u, dir, radius, c);
        Circle(f, end, v, dir, radius, c);
    }
    for (const Vector3& side : {u, -u, v, -v}) f.Line(a + side * radius, b + side * radius, c);
}

} // namespace

void ColliderOutlines::Collect(RenderFrame& frame) {
    if (!frame.params.debug || !frame.params.hasCamera) return;
    const Color trigger{0.2f, 1.0f, 0.4f, 1.0f}, solid{1.0f, 0.6f, 0.1f, 1.0f};
    for (GameObject* root : world_.RootObjects())
        for (const Handle<Collider>& h : root->GetComponentsInChildren<Collider>()) {
            const Collider* collider = h.Get();
            if (!collider || !collider->isActiveAndEnabled()) continue;
            const Color& c = collider->isTrigger ? trigger : solid;
            const Matrix4x4 m = WorldMatrix(collider->transform());
            if (auto* box = dynamic_cast<const BoxCollider*>(collider)) Box(frame, m, *box, c);
            else if (auto* ball = dynamic_cast<const SphereCollider*>(collider)) {
                // The largest column length is the largest scale: scales 1, 3 and 2 turn a radius
                // of 0.5 into 1.5.
                const float scale = std::max({m.GetColumn3(0).magnitude(), m.GetColumn3(1).magnitude(), m.GetColumn3(2).magnitude()});
                Ball(frame, m, m.MultiplyPoint3x4(ball->center), ball->radius * scale, c);
            } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(collider)) Capsule(frame, m, *cap, c);
        }
}

} // namespace engine
