// The character mover's sweep: an upright capsule, grown by its skin, moved in three passes (up
// by the step offset, across with slides along what it meets, down by what it rose plus what it
// falls), each pass a sweep against the solid colliders near the whole move; it stands on or slides
// over no step whose top is higher than the offset above the ground it started on. The gathering is
// done once a move; the sweeps are exact (closed forms for capsules against upright boxes,
// spheres and parallel capsules), so a fast mover cannot pass through a thin wall.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {

namespace {

// How far a mover stops short of what it hits, so that the next sweep starts outside it.
constexpr float kBackoff = 0.001f;
// The down pass always looks this far, so that a mover standing still knows it stands.
constexpr float kProbe = 0.002f;
constexpr int kSlides = 4;
// A step as high as the offset is climbed: the mover stands this little above its ground.
constexpr float kClimbSlack = 0.005f;
// Normals closer than this (their dot product) belong to one surface, not to a rim and its top.
constexpr float kSameSurface = 0.995f;

struct Sweeper {
    const PhysicsWorld::Impl& im;
    std::vector<Blocker>& blockers;
    std::vector<Aabb4>& boxes;  // the blockers' boxes, four to a block
    float halfSegment = 0.0f;
    float radius = 0.0f;  // with the skin

    Capsule At(const Vector3& center) const {
        const Vector3 h(0.0f, halfSegment, 0.0f);
        return {center - h, center + h, radius};
    }

    // Calls f(blocker) for each blocker whose box overlaps `box`, in their order.
    template <class F>
    void ForEachMeeting(const Aabb& box, F&& f) const {
        const auto n = static_cast<std::uint32_t>(blockers.size());
        for (std::uint32_t first = 0; first < n; first += 4)
            for (unsigned hits = OverlapMask(boxes[first / 4], box, std::min(4u, n - first)); hits != 0; hits &= hits - 1)
                f(blockers[first + static_cast<std::uint32_t>(__builtin_ctz(hits))]);
    }

    // The first blocker along the path from `center`; `who` is what it met.
    bool Sweep(const Vector3& center, const Vector3& dir, float distance, PathHit& hit, ColliderId& who) const {
        const Capsule mover = At(center);
        const Aabb swept = BoundsOf(mover).Merged(BoundsOf(At(center + dir * distance)));
        bool found = false;
        float best = distance;
        ForEachMeeting(swept, [&](const Blocker& b) {
            PathHit h;
            if (!SweepOne(b, mover, dir, best, h)) return;
            if (found && h.distance >= best) return;
            best = h.distance;
            hit = h;
            who = b.id;
            found = true;
        });
        return found;
    }

    bool SweepOne(const Blocker& b, const Capsule& mover, const Vector3& dir, float distance, PathHit& h) const {
        bool inside = false;
        bool ok = false;
        switch (b.shape.type) {
        case ShapeType::Sphere: ok = CapsuleCast(b.shape.sphere, mover, dir, distance, h, &inside); break;
        case ShapeType::Capsule:
            // Most of a crowd is beside the path, not on it.
            if (Upright(b.shape.capsule) && UprightCastMisses(b.shape.capsule, mover, dir, distance)) return false;
            ok = CapsuleCast(b.shape.capsule, mover, dir, distance, h, &inside);
            break;
        case ShapeType::Box: ok = CapsuleCast(b.shape.box, mover, dir, distance, h, &inside); break;
        case ShapeType::Mesh: return SweepMesh(*b.record, mover, dir, distance, h);
        }
        // A convex shape met edge-on, as by a mover going down along the wall it leans on, is
        // never entered further along.
        if (ok) return Vector3::Dot(h.normal, dir) < 0.0f;
        if (!inside) return false;
        // Already touching: blocked only when heading further in.
        const Separation s = SeparateFrom(b.shape, mover);
        if (Vector3::Dot(s.normal, dir) >= 0.0f) return false;
        h.distance = 0.0f;
        h.normal = s.normal;
        return true;
    }

    // Whether `mover` is no deeper in `w` than `depth` by how far apart they stand across alone
    // (upright capsules and spheres; a bound below SeparateFrom's distance).
    static bool ApartAcross(const WorldShape& w, const Capsule& mover, float depth) {
        switch (w.type) {
        case ShapeType::Sphere: return GapAcrossBelow(mover.a, w.sphere.center, mover.radius + w.sphere.radius) >= depth;
        case ShapeType::Capsule:
            return Upright(w.capsule) && GapAcrossBelow(mover.a, w.capsule.a, mover.radius + w.capsule.radius) >= depth;
        case ShapeType::Box:
        case ShapeType::Mesh: break;
        }
        return false;
    }

    static Separation SeparateFrom(const WorldShape& w, const Capsule& mover) {
        switch (w.type) {
        case ShapeType::Sphere: return Separate(mover, w.sphere);
        case ShapeType::Capsule: return Separate(mover, w.capsule);
        case ShapeType::Box: return Separate(mover, w.box);
        case ShapeType::Mesh: break;
        }
        return {1.0f, Vector3::up};
    }

    bool SweepMesh(const ColliderRecord& r, const Capsule& mover, const Vector3& dir, float distance, PathHit& h) const {
        const Vector3 center = (mover.a + mover.b) * 0.5f;
        btCapsuleShape shape(mover.radius, 2.0f * halfSegment);
        btCollisionWorld::ClosestConvexResultCallback cb(ToBullet(center), ToBullet(center + dir * distance));
        btCollisionWorld::objectQuerySingle(&shape, ToBullet(center, Quaternion::identity),
                                            ToBullet(center + dir * distance, Quaternion::identity), r.object.get(),
                                            r.btShape.get(), r.transform, cb, 0.0f);
        if (!cb.hasHit()) return false;
        h.distance = cb.m_closestHitFraction * distance;
        h.normal = FromBullet(cb.m_hitNormalWorld).Normalized();
        return true;
    }

    // What lies just under `point` (how far down, its normal), if anything does within `depth`.
    bool SurfaceBelow(const Vector3& point, float depth, PathHit& below) const {
        bool found = false;
        float best = depth;
        for (const Blocker& b : blockers) {
            const ColliderRecord& r = *b.record;
            PathHit h;
            bool ok = false;
            switch (b.shape.type) {
            case ShapeType::Sphere: ok = Raycast(b.shape.sphere, point, Vector3::down, best, h); break;
            case ShapeType::Capsule: ok = Raycast(b.shape.capsule, point, Vector3::down, best, h); break;
            case ShapeType::Box: ok = Raycast(b.shape.box, point, Vector3::down, best, h); break;
            case ShapeType::Mesh: {
                btCollisionWorld::ClosestRayResultCallback cb(ToBullet(point), ToBullet(point + Vector3::down * best));
                btCollisionWorld::rayTestSingle(ToBullet(point, Quaternion::identity),
                                                ToBullet(point + Vector3::down * best, Quaternion::identity), r.object.get(),
                                                r.btShape.get(), r.transform, cb);
                if ((ok = cb.hasHit())) {
                    h.distance = cb.m_closestHitFraction * best;
                    h.normal = FromBullet(cb.m_hitNormalWorld).Normalized();
                }
                break;
            }
            }
            if (!ok) continue;
            best = h.distance;
            below = h;
            found = true;
        }
        return found;
    }

    // Pushes the capsule out of anything it sank into (a platform that rose into it).
    Vector3 Depenetrate(Vector3 center) const {
        for (int pass = 0; pass < 4; ++pass) {
            bool pushed = false;
            ForEachMeeting(BoundsOf(At(center)), [&](const Blocker& b) {
                if (ApartAcross(b.shape, At(center), -kBackoff)) return;
                const Separation s = SeparateFrom(b.shape, At(center));
                if (s.distance >= -kBackoff) return;
                center += s.normal * (-s.distance);
                pushed = true;
            });
            if (!pushed) break;
        }
        return center;
    }
};

struct Attempt {
    Vector3 center;
    bool grounded = false;
    bool sides = false;
    bool above = false;
    bool steepLanding = false;
    ColliderId ground = kNone;
};

// How high a move may climb: it first rises by `stepUp`, and the top of a step it stands on or
// slides over may lie no higher than `highestTop` (a move in the air climbs no step: no limit).
struct Climb {
    float stepUp = 0.0f;
    float highestTop = std::numeric_limits<float>::infinity();
};

// Where the capsule's lower end touches what `hit` met.
Vector3 ContactOf(const Sweeper& s, const Vector3& center, const PathHit& hit) {
    return center + Vector3(0.0f, -s.halfSegment, 0.0f) - hit.normal * s.radius;
}

// Where a contact of the capsule's lower end lies on the rim of ground one can stand on (a step's
// edge, not a slope's face), the height of that ground's top. The rounded end meets an edge at a
// normal that is neither the step's face nor its top, and that normal alone would let the mover
// stand on, or slide up over, a step higher than it may climb.
std::optional<float> RimTop(const Sweeper& s, const Vector3& contact, const PathHit& hit, float minNormalY) {
    const Vector3 inward = -Unit(Vector3(hit.normal.x, 0.0f, hit.normal.z));
    const Vector3 probe = contact + inward * 0.01f + Vector3::up * 0.02f;
    PathHit below;
    if (!s.SurfaceBelow(probe, 0.05f, below) || below.normal.y < minNormalY) return std::nullopt;
    if (Vector3::Dot(below.normal, hit.normal) > kSameSurface) return std::nullopt;
    return probe.y - below.distance;
}

// Whether a walkable contact is the rim of a step too high for the climb (a contact no higher
// than the climb allows is not: a rim's top is where the rim is touched).
bool TooHighRim(const Sweeper& s, const Vector3& center, const PathHit& hit, const Climb& climb, float minNormalY) {
    const Vector3 contact = ContactOf(s, center, hit);
    if (contact.y <= climb.highestTop) return false;
    const std::optional<float> top = RimTop(s, contact, hit, minNormalY);
    return top && *top > climb.highestTop;
}

// Met while moving across: a surface too steep to stand on, or the rim of a step too high.
bool IsWall(const Sweeper& s, const Vector3& center, const PathHit& hit, const Climb& climb, float minNormalY) {
    return hit.normal.y < minNormalY || TooHighRim(s, center, hit, climb, minNormalY);
}

// Met while coming down: ground one can stand on. The rim of a step counts while stepping (a
// steep normal there is the rounded end on a flat top), unless the step is higher than the climb.
bool StandsOn(const Sweeper& s, const Vector3& center, const PathHit& hit, const Climb& climb, float minNormalY) {
    if (hit.normal.y >= minNormalY) return !TooHighRim(s, center, hit, climb, minNormalY);
    if (climb.stepUp <= 0.0f) return false;
    const std::optional<float> top = RimTop(s, ContactOf(s, center, hit), hit, minNormalY);
    return top && *top <= climb.highestTop;
}

// Up by the rise of the move, then by the step offset; returns how much of the step it rose.
float Up(const Sweeper& s, Vector3& center, float rise, float stepUp, Attempt& out) {
    if (rise + stepUp <= 0.0f) return 0.0f;
    PathHit hit;
    ColliderId who = kNone;
    const bool blocked = s.Sweep(center, Vector3::up, rise + stepUp, hit, who);
    const float gone = blocked ? std::max(0.0f, hit.distance - kBackoff) : rise + stepUp;
    center += Vector3::up * gone;
    if (blocked && gone < rise) out.above = true;
    return std::max(0.0f, gone - rise);
}

// Across, sliding along what it meets; a wall never lifts it.
void Across(const Sweeper& s, Vector3& center, const Vector3& flat, const Climb& climb, float minNormalY, Attempt& out) {
    Vector3 remaining = flat;
    const Vector3 heading = Unit(flat);
    for (int i = 0; i < kSlides; ++i) {
        const float length = remaining.magnitude();
        if (length < 1e-6f) return;
        const Vector3 dir = remaining / length;
        PathHit hit;
        ColliderId who = kNone;
        if (!s.Sweep(center, dir, length, hit, who)) {
            center += remaining;
            return;
        }
        const float gone = std::max(0.0f, hit.distance - kBackoff);
        center += dir * gone;
        remaining = dir * (length - gone);
        Vector3 n = hit.normal;
        if (IsWall(s, center, hit, climb, minNormalY)) {
            n = Unit(Vector3(n.x, 0.0f, n.z));
            out.sides = true;
        }
        if (n.sqrMagnitude() == 0.0f) return;
        remaining -= n * Vector3::Dot(remaining, n);
        if (Vector3::Dot(remaining, heading) <= 0.0f) return;
    }
}

// Down by what it stepped up and by its fall, until it stands; steep ground slides the rest away.
void Down(const Sweeper& s, Vector3& center, float down, const Climb& climb, float minNormalY, Attempt& out) {
    Vector3 dir = Vector3::down;
    for (int i = 0; i < kSlides && down > 0.0f; ++i) {
        PathHit hit;
        ColliderId who = kNone;
        if (!s.Sweep(center, dir, down + (i == 0 ? kProbe : 0.0f), hit, who)) {
            center += dir * down;
            return;
        }
        const float gone = std::min(down, std::max(0.0f, hit.distance - kBackoff));
        center += dir * gone;
        down -= gone;
        if (StandsOn(s, center, hit, climb, minNormalY)) {
            out.grounded = true;
            out.ground = who;
            return;
        }
        out.steepLanding = true;
        Vector3 slide = dir * down;
        slide -= hit.normal * Vector3::Dot(slide, hit.normal);
        down = slide.magnitude();
        if (down < 1e-6f) return;
        dir = slide / down;
    }
}

// A move with nothing to fall still looks beneath for the ground.
void LookBeneath(const Sweeper& s, const Vector3& center, float minNormalY, Attempt& out) {
    PathHit hit;
    ColliderId who = kNone;
    if (!s.Sweep(center, Vector3::down, kProbe, hit, who) || hit.normal.y < minNormalY) return;
    out.grounded = true;
    out.ground = who;
}

Attempt Passes(const Sweeper& s, Vector3 center, const Vector3& delta, const Climb& climb, float minNormalY) {
    Attempt out;
    const float stepped = Up(s, center, std::max(delta.y, 0.0f), climb.stepUp, out);
    Across(s, center, Vector3(delta.x, 0.0f, delta.z), climb, minNormalY, out);
    if (delta.y <= 0.0f) {
        const float fall = stepped - delta.y;
        if (fall > 0.0f) Down(s, center, fall, climb, minNormalY, out);
        else LookBeneath(s, center, minNormalY, out);
    }
    out.center = center;
    return out;
}

} // namespace

MoveResult PhysicsWorld::Move(ColliderId id, const Vector3& delta, const MoverSettings& settings) {
    Impl& im = *impl_;
    ColliderRecord& r = im.At(id);
    const float skin = std::max(settings.skinWidth, 0.0f);
    const float stepOffset = std::max(settings.stepOffset, 0.0f);
    // The cosine again only when the limit changes.
    if (std::memcmp(&r.slopeLimit, &settings.slopeLimit, sizeof(float)) != 0) {
        r.slopeLimit = settings.slopeLimit;
        r.minNormalY = std::cos(std::clamp(settings.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad) - 1e-5f;
    }
    const float minNormalY = r.minNormalY;

    im.blockers.clear();  // the server's, so that a move allocates nothing once it has room
    Sweeper s{im, im.blockers, im.blockerBoxes, 0.0f, 0.0f};
    const Capsule& cap = r.world.capsule;
    s.halfSegment = (cap.b - cap.a).magnitude() * 0.5f;
    s.radius = cap.radius + skin;
    const Vector3 start = (cap.a + cap.b) * 0.5f;

    // Everything the whole move could reach, gathered once.
    const Aabb here = BoundsOf(s.At(start));
    const Aabb there = BoundsOf(s.At(start + delta));
    const Aabb reach = here.Merged(there).Grown(stepOffset + skin + kProbe + kBoundsMargin);
    const std::uint32_t touches = im.matrix[static_cast<std::size_t>(r.layer)];
    im.grid.Query(reach, {.anyOf = kTagTrigger, .self = id}, [&](ColliderId c, std::uint16_t tag) {
        if (c == id || (tag & kTagTrigger) || !((touches >> TagLayer(tag)) & 1u)) return;
        const ColliderRecord& o = im.At(c);
        if (r.body != kNone && o.body == r.body) return;
        const auto i = static_cast<std::uint32_t>(s.blockers.size());
        if (i % 4 == 0 && s.boxes.size() <= i / 4) s.boxes.emplace_back();
        s.boxes[i / 4].Set(static_cast<int>(i % 4), o.world.bounds);
        s.blockers.push_back({o.world, c, &o});
    });
    Vector3 center = s.Depenetrate(start);
    // A grounded move climbs steps up to the offset above the ground it stands on, wherever the
    // move ends; one in the air climbs none.
    const bool canStep = r.ground != kNone && delta.y <= 0.0f && (delta.x != 0.0f || delta.z != 0.0f);
    Climb climb;
    if (canStep) climb = {stepOffset, center.y - s.halfSegment - s.radius + stepOffset + kClimbSlack};
    Attempt a = Passes(s, center, delta, climb, minNormalY);
    // A step may only end on ground one can stand on; otherwise the slope or step is met as a wall.
    if (canStep && a.steepLanding) a = Passes(s, center, delta, {0.0f, climb.highestTop}, minNormalY);

    im.Moved(id);
    r.pose.position += a.center - start;
    r.ground = a.grounded ? a.ground : kNone;
    r.groundSerial = a.grounded ? im.At(a.ground).serial : 0;
    im.Place(r);
    im.UpdateBounds(r);
    return {r.pose.position, a.grounded, a.sides, a.above};
}

} // namespace engine::physics
