#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Exact tests between the convex primitives colliders are made of, in world space and on the
// engine's own vectors. Bullet handles only what these cannot (triangle meshes, dynamic bodies):
// its general convex routines cost about a microsecond per pair, these a few tens of nanoseconds,
// and a step runs thousands of them.
namespace engine::physics {

// Inline forms of the vector helpers the tests below run millions of times a second.
inline float Length(const Vector3& v) { return __builtin_sqrtf(v.sqrMagnitude()); }
inline Vector3 Unit(const Vector3& v) {
    const float len = Length(v);
    return len > 1e-5f ? v / len : Vector3::zero;
}
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(axis, v);
    return v + q.w * t + Vector3::Cross(axis, t);
}
inline Vector3 Unrotate(const Quaternion& q, const Vector3& v) { return Rotate(Quaternion{-q.x, -q.y, -q.z, q.w}, v); }

inline Vector3 Smaller(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline Vector3 Larger(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

struct Aabb {
    Vector3 min;
    Vector3 max;
    // Without branches: scans test many boxes, and a branch on each part guesses wrong half the time.
    bool Overlaps(const Aabb& o) const {
        return ((min.x <= o.max.x) & (max.x >= o.min.x) & (min.y <= o.max.y) & (max.y >= o.min.y) & (min.z <= o.max.z) &
                (max.z >= o.min.z)) != 0;
    }
    Aabb Grown(float by) const { return {min - Vector3(by, by, by), max + Vector3(by, by, by)}; }
    Aabb Merged(const Aabb& o) const { return {Smaller(min, o.min), Larger(max, o.max)}; }
};

struct Sphere {
    Vector3 center;
    float radius = 0.0f;
};

// The points within `radius` of the segment a-b (a sphere when a == b).
struct Capsule {
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
};

// An oriented box: half extents along the rotated axes.
struct Box {
    Vector3 center;
    Quaternion rotation;
    Vector3 half;
};

inline Aabb BoundsOf(const Sphere& s) {
    const Vector3 r(s.radius, s.radius, s.radius);
    return {s.center - r, s.center + r};
}
inline Aabb BoundsOf(const Capsule& c) {
    const Vector3 r(c.radius, c.radius, c.radius);
    return {Smaller(c.a, c.b) - r, Larger(c.a, c.b) + r};
}
// How far a box of these half sizes, so turned, reaches from its centre along each world axis.
Vector3 ExtentOf(const Quaternion& rotation, const Vector3& half);
inline Aabb BoundsOf(const Box& b) {
    const Vector3 e = ExtentOf(b.rotation, b.half);
    return {b.center - e, b.center + e};
}

// Where a path first meets a surface: distance along the path's unit direction, and the surface's
// unit normal there (pointing out of the surface, against the path).
struct PathHit {
    float distance = 0.0f;
    Vector3 normal;
};

// Rays: origin, unit direction, length. A ray that starts inside a shape does not hit it.
bool Raycast(const Sphere& s, const Vector3& origin, const Vector3& dir, float maxDistance, PathHit& hit);
bool Raycast(const Capsule& c, const Vector3& origin, const Vector3& dir, float maxDistance, PathHit& hit);
bool Raycast(const Box& b, const Vector3& origin, const Vector3& dir, float maxDistance, PathHit& hit);

// A sphere (`mover`) swept along a unit direction. One that starts overlapping the shape does not
// hit it; `startsInside` (when given) says so, for callers that must not pass through.
bool SphereCast(const Sphere& s, const Sphere& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                bool* startsInside = nullptr);
bool SphereCast(const Capsule& c, const Sphere& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                bool* startsInside = nullptr);
bool SphereCast(const Box& b, const Sphere& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                bool* startsInside = nullptr);

// A capsule swept along a unit direction, exact whatever the orientations (conservative advance
// where no closed form applies). Starting inside: as SphereCast.
bool CapsuleCast(const Sphere& s, const Capsule& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                 bool* startsInside = nullptr);
bool CapsuleCast(const Capsule& c, const Capsule& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                 bool* startsInside = nullptr);
bool CapsuleCast(const Box& b, const Capsule& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                 bool* startsInside = nullptr);

// How far a shape is from another: the signed gap (negative: how deep they overlap) and the unit
// direction that moves the first shape away from the second fastest.
struct Separation {
    float distance = 0.0f;
    Vector3 normal{0.0f, 1.0f, 0.0f};
};
Separation Separate(const Sphere& a, const Sphere& b);
Separation Separate(const Sphere& a, const Capsule& b);
Separation Separate(const Sphere& a, const Box& b);
Separation Separate(const Capsule& a, const Sphere& b);
Separation Separate(const Capsule& a, const Capsule& b);
Separation Separate(const Capsule& a, const Box& b);

// Separate(a, b).distance alone, without working out the direction.
float Gap(const Sphere& a, const Box& b);
float Gap(const Capsule& a, const Box& b);

// Whether a capsule's segment is upright (a point counts).
inline bool Upright(const Capsule& c) { return c.a.x == c.b.x && c.a.z == c.b.z; }
// For two upright capsules, or a sphere and an upright capsule, by points on their axes: how far
// apart the axes are across, less the radii. Separate's distance adds the height to the same sums,
// and rounding keeps their order, so this is never above it: a test this clears, the exact one
// clears too.
inline float GapAcrossBelow(const Vector3& axisA, const Vector3& axisB, float radii) {
    return Length(Vector3(axisA.x - axisB.x, 0.0f, axisA.z - axisB.z)) - radii;
}

// For an upright capsule `mover` swept along the unit `dir` against an upright capsule `c`: true
// when it stands beyond c's reach across and does not close in on it across, so that CapsuleCast
// finds neither a hit nor an overlap (the test it makes first, on the same sums).
inline bool UprightCastMisses(const Capsule& c, const Capsule& mover, const Vector3& dir) {
    const float radius = c.radius + mover.radius;
    const Vector3 m = (mover.a + mover.b) * 0.5f - (c.a + c.b) * 0.5f;
    if (!(m.x * m.x + m.z * m.z - radius * radius > 0.0f)) return false;
    return dir.x * dir.x + dir.z * dir.z < 1e-12f || m.x * dir.x + m.z * dir.z >= 0.0f;
}

// Whether two shapes come within `tolerance` of each other (0: touching or overlapping).
bool Near(const Box& a, const Box& b, float tolerance);

// Closest points of segments p1-q1 and p2-q2 as parameters s, t in [0, 1].
void ClosestOnSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, float& s, float& t);
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);

} // namespace engine::physics
