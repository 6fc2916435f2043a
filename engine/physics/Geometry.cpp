#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

constexpr float kParallel = 1e-6f;  // |sin| below this: two directions count as parallel
// Against a squared length this stands for a length of 1e-6. RayIntoBox holds it against a plain
// direction component, and ClosestOnSegments scales it by both squared lengths.
constexpr float kTiny = 1e-12f;

// A box not turned at all (the ground, most walls) needs no turning into its frame. Turning by
// the identity can change only the sign of a zero coordinate, and no test here tells those apart
// (they square, compare, clamp, or are met with a nonzero term), so both ways give one result.
bool Unturned(const Quaternion& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f; }
Vector3 ToLocal(const Box& b, const Vector3& p) { return Unturned(b.rotation) ? p - b.center : Unrotate(b.rotation, p - b.center); }
Vector3 DirectionToLocal(const Box& b, const Vector3& d) { return Unturned(b.rotation) ? d : Unrotate(b.rotation, d); }
Vector3 ClampToBox(const Vector3& p, const Vector3& h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}
Vector3 Axis(int i) { return i == 0 ? Vector3::right : i == 1 ? Vector3::up : Vector3::forward; }
float Get(const Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Negative inside: minus the depth to the nearest face.
float SignedBoxDistance(const Vector3& p, const Vector3& h) {
    const Vector3 q = ClampToBox(p, h);
    const Vector3 out = p - q;
    if (out.sqrMagnitude() > 0.0f) return Length(out);
    // With h = (1, 1, 1) and p = (0.8, 0, 0) the gaps to the faces are 0.2, 1 and 1, so the result
    // is -0.2.
    return -std::min({h.x - std::fabs(p.x), h.y - std::fabs(p.y), h.z - std::fabs(p.z)});
}

// Sphere against box, both in the box's frame.
Separation SeparateLocal(const Vector3& p, float radius, const Vector3& h) {
    const Vector3 q = ClampToBox(p, h);
    const Vector3 out = p - q;
    const float outLength = Length(out);
    if (outLength > 0.0f) return {outLength - radius, out / outLength};
    // The centre is inside or on the surface, so no offset gives a direction and the nearest face
    // does. On a tie the earlier axis wins. With h = (1, 1, 1), p = (-0.8, 0, 0) and radius 0.5
    // the gap is 0.2, the distance -0.7 and the normal -x.
    int axis = 0;
    float gap = h.x - std::fabs(p.x);
    for (int i = 1; i < 3; ++i)
        if (Get(h, i) - std::fabs(Get(p, i)) < gap) {
            gap = Get(h, i) - std::fabs(Get(p, i));
            axis = i;
        }
    return {-gap - radius, Axis(axis) * (Get(p, axis) < 0.0f ? -1.0f : 1.0f)};
}

// SeparateLocal's distance alone.
float GapLocal(const Vector3& p, float radius, const Vector3& h) {
    const Vector3 out = p - ClampToBox(p, h);
    const float outLength = Length(out);
    if (outLength > 0.0f) return outLength - radius;
    float gap = h.x - std::fabs(p.x);
    for (int i = 1; i < 3; ++i) gap = std::min(gap, Get(h, i) - std::fabs(Get(p, i)));
    return -gap - radius;
}

// Entry distance of a ray into an axis-aligned box around the origin; 0 when it starts inside.
bool RayIntoBox(const Vector3& o, const Vector3& d, const Vector3& h, float maxDistance, float& enter, int& axis) {
    // From tmin to tmax the ray is inside every slab handled so far. Starting from 0 and
    // maxDistance drops boxes behind the origin or out of reach.
    float tmin = 0.0f;
    float tmax = maxDistance;
    // Stays -1 when no slab is entered after the start; the box Raycast reads that as a start
    // inside or on the surface.
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray running along the slab never crosses its planes, so its start alone decides.
        // Dividing by a zero component would give infinities, or NaN for a start on a plane.
        if (std::fabs(Get(d, i)) < kTiny) {
            if (Get(o, i) < -Get(h, i) || Get(o, i) > Get(h, i)) return false;
            continue;
        }
        const float inv = 1.0f / Get(d, i);
        float t1 = (-Get(h, i) - Get(o, i)) * inv;
        float t2 = (Get(h, i) - Get(o, i)) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The slab entered last names the face that is hit. With o.x = -5, d.x = 1 and h.x = 1 the
        // slab is entered at 4 and left at 6.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    enter = tmin;
    return true;
}

// A ray against the box of half extents h grown by radius with rounded edges (the points within
// `radius` of the box), in the box's frame.
bool RayRoundedBox(const Vector3& o, const Vector3& d, float maxDistance, const Vector3& h, float radius,
                   PathHit& hit, bool& inside) {
    inside = GapLocal(o, radius, h) <= 0.0f;
    if (inside) return false;
    const Vector3 grown = h + Vector3(radius, radius, radius);
    float t = 0.0f;
    int axis = -1;
    if (!RayIntoBox(o, d, grown, maxDistance, t, axis)) return false;
    const Vector3 p = o + d * t;
    int below = 0;  // bit i: beyond the box's negative face on axis i
    int above = 0;
    for (int i = 0; i < 3; ++i) {
        if (Get(p, i) < -Get(h, i)) below |= 1 << i;
        if (Get(p, i) > Get(h, i)) above |= 1 << i;
    }
    const int mask = below | above;
    if (mask == 1 || mask == 2 || mask == 4) {
        // Face region: the grown box is the rounded box here.
        const int i = mask == 1 ? 0 : mask == 2 ? 1 : 2;
        hit.distance = t;
        hit.normal = Axis(i) * (Get(p, i) < 0.0f ? -1.0f : 1.0f);
        return true;
    }
    // Edge or corner region: the first hit is on one of the edge capsules there.
    auto corner = [&](int signs) {
        return Vector3((signs & 1) ? h.x : -h.x, (signs & 2) ? h.y : -h.y, (signs & 4) ? h.z : -h.z);
    };
    float best = maxDistance;
    bool found = false;
    auto tryEdge = [&](int from, int to) {
        PathHit edge;
        if (Raycast(Capsule{corner(from), corner(to), radius}, o, d, best, edge)) {
            best = edge.distance;
            found = true;
        }
    };
    if (mask == 7) {
        for (int bit : {1, 2, 4}) tryEdge(above, above ^ bit);
    } else {
        // The edge runs along the one axis not in the mask.
        const int along = 7 & ~mask;
        tryEdge(above, above | along);
    }
    if (!found) return false;
    const Vector3 at = o + d * best;
    const Vector3 out = at - ClampToBox(at, h);
    const float len = Length(out);
    hit.distance = best;
    hit.normal = len > 0.0f ? out / len : Vector3::up;
    return true;
}

// Sweeps by repeated safe advances: the gap to the target bounds how far the mover may go.
template <class Mover, class Target>
bool Advance(const Target& target, Mover mover, const Vector3& dir, float maxDistance, PathHit& hit, bool* startsInside) {
    // Steps along a slanting approach shrink without reaching zero, so a gap this small already
    // counts as contact, and a hit may be reported with that much left. A mover that starts this
    // close counts as starting inside.
    constexpr float kContact = 1e-4f;
    float t = 0.0f;
    for (int i = 0; i < 64; ++i) {
        // The mover goes first so that the normal points from the target towards it, as PathHit
        // wants.
        const Separation s = Separate(mover, target);
        if (s.distance <= kContact) {
            if (i == 0) {
                if (startsInside) *startsInside = true;
                return false;
            }
            hit.distance = t;
            hit.normal = s.normal;
            return true;
        }
        // The gap along a straight path is convex: once it stops shrinking it never shrinks again.
        if (Vector3::Dot(dir, s.normal) >= 0.0f) return false;
        // Moving by the gap can at most close it, so no step jumps through the target. Heading
        // straight at a flat face 2 away, the second round finds contact at t = 2.
        t += s.distance;
        if (t > maxDistance) return false;
        mover.a += dir * s.distance;
        mover.b += dir * s.distance;
    }
    return false;
}

Capsule Grow(const Capsule& c, float by) { return {c.a, c.b, c.radius + by}; }

} // namespace

Vector3 ExtentOf(const Quaternion& rotation, const Vector3& half) {
    const Vector3 x = Rotate(rotation, Vector3(half.x, 0, 0));
    const Vector3 y = Rotate(rotation, Vector3(0, half.y, 0));
    const Vector3 z = Rotate(rotation, Vector3(0, 0, half.z));
    return {std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x), std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
            std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A segment this short is taken as its first end, which keeps the division below away from
    // zero.
    if (len2 < kTiny) return a;
    return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

void ClosestOnSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, float& s, float& t) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.sqrMagnitude();
    const float e = d2.sqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    if (a <= kTiny && e <= kTiny) {
        s = t = 0.0f;
        return;
    }
    if (a <= kTiny) {
        s = 0.0f;
        // The first segment is a point here, so t is its projection onto the second; the mirrored
        // case follows below.
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    const float c = Vector3::Dot(d1, r);
    if (e <= kTiny) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    const float b = Vector3::Dot(d1, d2);
    // denom equals a * e times the squared sine of the angle between the segments, so the test on
    // it is relative to their lengths. Parallel segments have no single nearest pair: s = 0 is
    // taken and t follows from it.
    const float denom = a * e - b * b;
    s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // Clamping t moves the second point to an end of its segment, so s is solved again for that
    // end; the old s belonged to a point beyond it.
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

// ---- rays ------------------------------------------------------------------------------------

bool Raycast(const Sphere& s, const Vector3& origin, const Vector3& dir, float maxDistance, PathHit& hit) {
    const Vector3 m = origin - s.center;
    const float c = m.sqrMagnitude() - s.radius * s.radius;
    // c is negative inside the sphere and 0 on its surface, and both count as starting inside.
    if (c <= 0.0f) return false;
    const float b = Vector3::Dot(m, dir);
    if (b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    // The smaller root is the entry point. From 5 away, straight at a sphere of radius 1, c = 24,
    // b = -5 and disc = 1, so t = 4. The max absorbs rounding that would put a start just off the
    // surface slightly behind itself.
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.normal = Unit((origin + dir * t) - s.center);
    // Unit gives zero for very short vectors, as with a tiny radius; the reversed direction still
    // faces the path.
    if (hit.normal.sqrMagnitude() == 0.0f) hit.normal = -dir;
    return true;
}

bool Raycast(const Capsule& c, const Vector3& origin, const Vector3& dir, float maxDistance, PathHit& hit) {
    const Vector3 axis = c.b - c.a;
    const float length = Length(axis);
    if (length < 1e-6f) return Raycast(Sphere{c.a, c.radius}, origin, dir, maxDistance, hit);
    // This has to come before the end caps: a start in the middle of the capsule can be outside
    // both end spheres and would hit one of them from within.
    if ((origin - ClosestOnSegment(origin, c.a, c.b)).sqrMagnitude() <= c.radius * c.radius) return false;
    const Vector3 n = axis / length;
    bool found = false;
    float best = maxDistance;
    // The side: an infinite cylinder, kept where the point lies between the end caps.
    const Vector3 m = origin - c.a;
    // Without their parts along the axis, the ray and the cylinder become a 2D ray and a circle.
    // dPerp is not of unit length, hence the division by qa below.
    const Vector3 mPerp = m - n * Vector3::Dot(m, n);
    const Vector3 dPerp = dir - n * Vector3::Dot(dir, n);
    const float qa = dPerp.sqrMagnitude();
    // A ray along the axis never crosses the side, so only the caps can be hit.
    if (qa > kTiny) {
        const float qb = Vector3::Dot(mPerp, dPerp);
        const float qc = mPerp.sqrMagnitude() - c.radius * c.radius;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float along = Vector3::Dot(m + dir * t, n);
            if (t >= 0.0f && t <= best && along >= 0.0f && along <= length) {
                best = t;
                found = true;
                hit.distance = t;
                hit.normal = Unit(mPerp + dPerp * t);
            }
        }
    }
    // A separate record keeps a cap that turns out not to be nearer from overwriting the side's
    // hit.
    PathHit cap;
    for (const Vector3& end : {c.a, c.b})
        if (Raycast(Sphere{end, c.radius}, origin, dir, best, cap) && (!found || cap.distance < best)) {
            best = cap.distance;
            hit = cap;
            found = true;
        }
    return found;
}

bool Raycast(const Box& b, const Vector3& origin, const Vector3& dir, float maxDistance, PathHit& hit) {
    const Vector3 o = ToLocal(b, origin);
    const Vector3 d = DirectionToLocal(b, dir);
    float t = 0.0f;
    int axis = -1;
    if (!RayIntoBox(o, d, b.half, maxDistance, t, axis) || axis < 0) return false;  // axis < 0: starts inside
    hit.distance = t;
    hit.normal = Rotate(b.rotation, Axis(axis) * (Get(d, axis) > 0.0f ? -1.0f : 1.0f));
    return true;
}

// ---- swept spheres ---------------------------------------------------------------------------

bool SphereCast(const Sphere& s, const Sphere& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                bool* startsInside) {
    // The mover's centre reaches the grown surface just when the two spheres touch: radii 1 and
    // 0.5 with centres 5 apart, head on, give 3.5.
    const Sphere grown{s.center, s.radius + mover.radius};
    // This is the condition on which Raycast refuses a start, so the flag tells an overlap from a
    // miss when the cast returns false.
    if (startsInside) *startsInside = (mover.center - s.center).sqrMagnitude() <= grown.radius * grown.radius;
    return Raycast(grown, mover.center, dir, maxDistance, hit);
}

bool SphereCast(const Capsule& c, const Sphere& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                bool* startsInside) {
    const Capsule grown = Grow(c, mover.radius);
    if (startsInside)
        *startsInside =
            (mover.center - ClosestOnSegment(mover.center, c.a, c.b)).sqrMagnitude() <= grown.radius * grown.radius;
    return Raycast(grown, mover.center, dir, maxDistance, hit);
}

bool SphereCast(const Box& b, const Sphere& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                bool* startsInside) {
    bool inside = false;
    const bool found = RayRoundedBox(ToLocal(b, mover.center), DirectionToLocal(b, dir), maxDistance,
                                     b.half, mover.radius, hit, inside);
    if (startsInside) *startsInside = inside;
    if (found) hit.normal = Rotate(b.rotation, hit.normal);
    return found;
}

// ---- swept capsules --------------------------------------------------------------------------

bool CapsuleCast(const Sphere& s, const Capsule& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                 bool* startsInside) {
    // The sphere's centre travelling backwards into the capsule grown by the sphere's radius.
    const Capsule grown = Grow(mover, s.radius);
    if (startsInside)
        *startsInside =
            (s.center - ClosestOnSegment(s.center, mover.a, mover.b)).sqrMagnitude() <= grown.radius * grown.radius;
    // Only relative motion counts, so the distance holds as it is. The normal points out of the
    // mover and is flipped to point out of the sphere.
    if (!Raycast(grown, s.center, -dir, maxDistance, hit)) return false;
    hit.normal = -hit.normal;
    return true;
}

namespace {
// A ray against an upright capsule (centre, half length of its segment, radius): the movers'
// case, most often a miss that the 2D test below settles at once.
bool RayUprightCapsule(const Vector3& centre, float half, float radius, const Vector3& origin, const Vector3& dir,
                       float maxDistance, PathHit& hit, bool& inside) {
    const Vector3 m = origin - centre;
    const float r2 = radius * radius;
    const float flat2 = m.x * m.x + m.z * m.z;
    // Zero beside the segment, else the signed height past its nearer end; with flat2 it gives the
    // squared distance to the segment.
    const float over = m.y - std::clamp(m.y, -half, half);
    inside = flat2 + over * over <= r2;
    if (inside) return false;
    const float a = dir.x * dir.x + dir.z * dir.z;
    const float b = m.x * dir.x + m.z * dir.z;
    const float c = flat2 - r2;
    if (c > 0.0f) {
        // Outside the infinite cylinder: it must close in across to hit anything.
        if (a < kTiny || b >= 0.0f) return false;
        const float disc = b * b - a * c;
        // Both caps lie within the infinite cylinder, so a ray that misses it or reaches it too
        // late cannot hit them either.
        if (disc < 0.0f) return false;
        const float t = (-b - std::sqrt(disc)) / a;
        if (t > maxDistance) return false;
        const float y = m.y + t * dir.y;
        if (y >= -half && y <= half) {
            hit.distance = t;
            // The point is one radius from the axis, so this division gives unit length without a
            // square root.
            hit.normal = Vector3(m.x + t * dir.x, 0.0f, m.z + t * dir.z) / radius;
            return true;
        }
    }
    // Past the side's ends: an end cap. From beside the capsule either may come first; from above
    // or below only the near one can.
    bool found = false;
    for (float end : {half, -half}) {
        // With c <= 0 the start is within the cylinder's width yet not inside the capsule, so it
        // must be past one end, and the sign of m.y tells which.
        if (c <= 0.0f && (end > 0.0f) != (m.y > 0.0f)) continue;
        PathHit capHit;
        if (Raycast(Sphere{centre + Vector3(0.0f, end, 0.0f), radius}, origin, dir, found ? hit.distance : maxDistance, capHit)) {
            hit = capHit;
            found = true;
        }
    }
    return found;
}

} // namespace

bool CapsuleCast(const Capsule& c, const Capsule& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                 bool* startsInside) {
    if (Upright(c) && Upright(mover)) {
        bool inside = false;
        // The segments' half lengths add up because the shapes touch wherever their heights
        // overlap: segments 2 and 1 long give half = 1.5.
        const float half = std::fabs(c.b.y - c.a.y) * 0.5f + std::fabs(mover.b.y - mover.a.y) * 0.5f;
        const bool found = RayUprightCapsule((c.a + c.b) * 0.5f, half, c.radius + mover.radius, (mover.a + mover.b) * 0.5f,
                                             dir, maxDistance, hit, inside);
        if (startsInside) *startsInside = inside;
        return found;
    }
    const Vector3 u = mover.b - mover.a;
    const Vector3 v = c.b - c.a;
    const float lu = Length(u);
    const float lv = Length(v);
    // Segments without length have no direction. They leave here, before the parallel test, which
    // they would pass, and the division by lv.
    if (lu < 1e-6f) return SphereCast(c, Sphere{mover.a, mover.radius}, dir, maxDistance, hit, startsInside);
    if (lv < 1e-6f) return CapsuleCast(Sphere{c.a, c.radius}, mover, dir, maxDistance, hit, startsInside);
    if (Length(Vector3::Cross(u, v)) > kParallel * lu * lv)
        return Advance(c, mover, dir, maxDistance, hit, startsInside);
    // Parallel: the mover's centre against the target's segment lengthened by the mover's.
    const Vector3 n = v / lv;
    // The target's segment gains half the mover's length at both ends, so it does not matter which
    // way the mover's own segment points.
    const Vector3 half = n * (lu * 0.5f);
    const Capsule sum{c.a - half, c.b + half, c.radius + mover.radius};
    const Vector3 centre = (mover.a + mover.b) * 0.5f;
    if (startsInside)
        *startsInside = (centre - ClosestOnSegment(centre, sum.a, sum.b)).sqrMagnitude() <= sum.radius * sum.radius;
    return Raycast(sum, centre, dir, maxDistance, hit);
}

bool CapsuleCast(const Box& b, const Capsule& mover, const Vector3& dir, float maxDistance, PathHit& hit,
                 bool* startsInside) {
    const Vector3 a = ToLocal(b, mover.a);
    const Vector3 e = ToLocal(b, mover.b);
    const Vector3 seg = e - a;
    const float length = Length(seg);
    int along = -1;
    for (int i = 0; i < 3 && length >= 1e-6f; ++i)
        if (std::fabs(Get(seg, i)) >= length * (1.0f - kParallel)) along = i;
    if (length >= 1e-6f && along < 0) return Advance(b, mover, dir, maxDistance, hit, startsInside);
    // The segment runs along a box axis: its centre against the box lengthened by half of it.
    Vector3 half = b.half;
    if (along == 0) half.x += length * 0.5f;
    if (along == 1) half.y += length * 0.5f;
    if (along == 2) half.z += length * 0.5f;
    bool inside = false;
    const bool found = RayRoundedBox((a + e) * 0.5f, DirectionToLocal(b, dir), maxDistance, half, mover.radius, hit, inside);
    if (startsInside) *startsInside = inside;
    if (found) hit.normal = Rotate(b.rotation, hit.normal);
    return found;
}

// ---- separations -----------------------------------------------------------------------------

namespace {
// `fallback()` names a direction only for centres that coincide, so it is worked out only then.
template <class Fallback>
Separation Between(const Vector3& from, const Vector3& to, float radii, Fallback fallback) {
    const Vector3 d = from - to;
    const float len = Length(d);
    if (len < 1e-7f) return {-radii, fallback()};
    return {len - radii, d / len};
}
Vector3 Perpendicular(const Vector3& v) {
    const Vector3 p = Vector3::Cross(v, std::fabs(v.y) < 0.9f ? Vector3::up : Vector3::right);
    return Unit(p);
}
} // namespace

Separation Separate(const Sphere& a, const Sphere& b) {
    return Between(a.center, b.center, a.radius + b.radius, [] { return Vector3::up; });
}

Separation Separate(const Sphere& a, const Capsule& b) {
    return Between(a.center, ClosestOnSegment(a.center, b.a, b.b), a.radius + b.radius, [&] { return Perpendicular(b.b - b.a); });
}

Separation Separate(const Sphere& a, const Box& b) {
    Separation s = SeparateLocal(ToLocal(b, a.center), a.radius, b.half);
    s.normal = Rotate(b.rotation, s.normal);
    return s;
}

Separation Separate(const Capsule& a, const Sphere& b) {
    // The gap is the same either way round, but the normal must now move the capsule, not the
    // sphere.
    Separation s = Separate(b, a);
    s.normal = -s.normal;
    return s;
}

Separation Separate(const Capsule& a, const Capsule& b) {
    float s = 0.0f;
    float t = 0.0f;
    ClosestOnSegments(a.a, a.b, b.a, b.b, s, t);
    const Vector3 p = a.a + (a.b - a.a) * s;
    const Vector3 q = b.a + (b.b - b.a) * t;
    return Between(p, q, a.radius + b.radius, [&] { return Perpendicular(a.b - a.a); });
}

namespace {
// The point of the capsule's segment deepest in (or nearest to) the box, in the box's frame.
Vector3 DeepestLocal(const Capsule& a, const Box& b) {
    const Vector3 p0 = ToLocal(b, a.a);
    const Vector3 p1 = ToLocal(b, a.b);
    const Vector3 seg = p1 - p0;
    const float length = Length(seg);
    // The signed distance along the segment is convex, so a golden-section search finds it where
    // no closed form applies.
    float best = 0.0f;
    int along = -1;
    for (int i = 0; i < 3 && length >= 1e-6f; ++i)
        if (std::fabs(Get(seg, i)) >= length * (1.0f - kParallel)) along = i;
    if (length < 1e-6f) {
        best = 0.0f;
    } else if (along >= 0) {
        // Only one coordinate varies: the point nearest the box's middle plane on that axis.
        const float t = -Get(p0, along) / Get(seg, along);
        best = std::clamp(t, 0.0f, 1.0f);
    } else {
        constexpr float kGolden = 0.618033988f;
        float lo = 0.0f;
        float hi = 1.0f;
        float x1 = hi - kGolden * (hi - lo);
        float x2 = lo + kGolden * (hi - lo);
        float f1 = SignedBoxDistance(p0 + seg * x1, b.half);
        float f2 = SignedBoxDistance(p0 + seg * x2, b.half);
        for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
            if (f1 <= f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kGolden * (hi - lo);
                f1 = SignedBoxDistance(p0 + seg * x1, b.half);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kGolden * (hi - lo);
                f2 = SignedBoxDistance(p0 + seg * x2, b.half);
            }
        }
        best = (lo + hi) * 0.5f;
        // The ends are candidates too: the search keeps off them by its last step.
        for (float end : {0.0f, 1.0f})
            if (SignedBoxDistance(p0 + seg * end, b.half) < SignedBoxDistance(p0 + seg * best, b.half)) best = end;
    }
    return p0 + seg * best;
}
} // namespace

Separation Separate(const Capsule& a, const Box& b) {
    Separation s = SeparateLocal(DeepestLocal(a, b), a.radius, b.half);
    s.normal = Rotate(b.rotation, s.normal);
    return s;
}

float Gap(const Sphere& a, const Box& b) { return GapLocal(ToLocal(b, a.center), a.radius, b.half); }
float Gap(const Capsule& a, const Box& b) { return GapLocal(DeepestLocal(a, b), a.radius, b.half); }

bool Near(const Box& a, const Box& b, float tolerance) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    Vector3 ax[3];
    Vector3 bx[3];
    for (int i = 0; i < 3; ++i) {
        ax[i] = Rotate(a.rotation, Axis(i));
        bx[i] = Rotate(b.rotation, Axis(i));
    }
    const Vector3 t = b.center - a.center;
    auto separated = [&](const Vector3& axis) {
        const float len2 = axis.sqrMagnitude();
        // Nearly parallel edges give a cross product too short to use. It counts as not
        // separating, and the face normals decide.
        if (len2 < 1e-10f) return false;
        float ra = 0.0f;
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += Get(a.half, i) * std::fabs(Vector3::Dot(ax[i], axis));
            rb += Get(b.half, i) * std::fabs(Vector3::Dot(bx[i], axis));
        }
        // The cross products are not of unit length and scale the other terms, so the tolerance is
        // scaled too. Aligned cubes of half extent 0.5 with centres 1.05 apart on x pass at
        // tolerance 0.1, as 1.05 is not above 1.1.
        return std::fabs(Vector3::Dot(t, axis)) > ra + rb + tolerance * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(ax[i]) || separated(bx[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(ax[i], bx[j]))) return false;
    return true;
}

} // namespace engine::physics
