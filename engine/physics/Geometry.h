#pragma once
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Four boxes side by side, field by field, so that one compare tests all four.
struct Aabb4 {
    float minX[4], minY[4], minZ[4], maxX[4], maxY[4], maxZ[4];
    void Set(int lane, const Aabb& b) {
        minX[lane] = b.min.x;
        minY[lane] = b.min.y;
        minZ[lane] = b.min.z;
        maxX[lane] = b.max.x;
        maxY[lane] = b.max.y;
        maxZ[lane] = b.max.z;
    }
    void Copy(int lane, const Aabb4& from, int fromLane) {
        minX[lane] = from.minX[fromLane];
        minY[lane] = from.minY[fromLane];
        minZ[lane] = from.minZ[fromLane];
        maxX[lane] = from.maxX[fromLane];
        maxY[lane] = from.maxY[fromLane];
        maxZ[lane] = from.maxZ[fromLane];
    }
};

// Which of the first `lanes` (1-4) boxes overlap `q`, bit i for box i: Aabb::Overlaps, the same
// six comparisons, four boxes at a time.
inline unsigned OverlapMask(const Aabb4& b, const Aabb& q, unsigned lanes) {
#if defined(__SSE2__)
    __m128 in = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(b.minX), _mm_set1_ps(q.max.x)),
                           _mm_cmpge_ps(_mm_loadu_ps(b.maxX), _mm_set1_ps(q.min.x)));
    in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(b.minY), _mm_set1_ps(q.max.y)),
                                   _mm_cmpge_ps(_mm_loadu_ps(b.maxY), _mm_set1_ps(q.min.y))));
    in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(b.minZ), _mm_set1_ps(q.max.z)),
                                   _mm_cmpge_ps(_mm_loadu_ps(b.maxZ), _mm_set1_ps(q.min.z))));
    return static_cast<unsigned>(_mm_movemask_ps(in)) & ((1u << lanes) - 1u);
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < lanes; ++i) {
        const Aabb e{{b.minX[i], b.minY[i], b.minZ[i]}, {b.maxX[i], b.maxY[i], b.maxZ[i]}};
        if (e.Overlaps(q)) mask |= 1u << i;
    }
    return mask;
#endif
}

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

// For an upright capsule `mover` swept along the unit `dir` for `maxDistance` against an upright
// capsule `c`: true when it stands beyond c's reach across and does not close in on it across, or
// closes in but passes it by or comes no nearer than c's side within the distance, so that
// CapsuleCast finds neither a hit nor an overlap (the tests it makes first, on the same sums).
inline bool UprightCastMisses(const Capsule& c, const Capsule& mover, const Vector3& dir, float maxDistance) {
    const float radius = c.radius + mover.radius;
    const Vector3 m = (mover.a + mover.b) * 0.5f - (c.a + c.b) * 0.5f;
    const float outside = m.x * m.x + m.z * m.z - radius * radius;
    if (!(outside > 0.0f)) return false;
    const float a = dir.x * dir.x + dir.z * dir.z;
    const float b = m.x * dir.x + m.z * dir.z;
    if (a < 1e-12f || b >= 0.0f) return true;
    const float disc = b * b - a * outside;
    return disc < 0.0f || (-b - std::sqrt(disc)) / a > maxDistance;
}

// Whether two shapes come within `tolerance` of each other (0: touching or overlapping).
bool Near(const Box& a, const Box& b, float tolerance);

// Closest points of segments p1-q1 and p2-q2 as parameters s, t in [0, 1].
void ClosestOnSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, float& s, float& t);
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);

} // namespace engine::physics
