// Rays, sphere casts and overlap tests: the proximity grid finds the candidates (rays nearest
// first, so a hit ends the walk), our exact routines test them (Bullet's only for triangle meshes).
#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {

namespace {

// Rays longer than this are cut to it (an infinite length would break the broadphase's walk).
constexpr float kLongestRay = 1e5f;

// A query shape as a Bullet object, for the triangle meshes only.
struct Probe {
    // Bullet's object keeps only a raw pointer to its shape, so the probe owns the shape. Declared
    // before the object, it is also destroyed after it.
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Probe(std::unique_ptr<btCollisionShape> s, const btTransform& at) : shape(std::move(s)) {
        object.setCollisionShape(shape.get());
        object.setWorldTransform(at);
    }
};

// Bullet can report points of a pair that is near but still apart, with a positive distance. Only
// touching (0) and penetrating (below 0) points count as contact here.
struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool found = false;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        if (p.getDistance() <= 0.0f) found = true;
        return 0;
    }
};

// Bit number `layer` of the mask decides. For layer 3, the mask 0b1010 shifted down by 3 leaves 1
// and passes, while 0b0010 leaves 0 and fails. The layer must be below 32 for the shift to be
// defined. Triggers need the flag as well.
bool Masked(const ColliderRecord& r, std::uint32_t mask, bool triggers) {
    return ((mask >> r.layer) & 1u) && (triggers || !r.trigger);
}

} // namespace

namespace {

// What a closest-hit callback of Bullet found along a path of `length`.
template <class Callback>
bool TakeHit(const Callback& cb, float length, PathHit& h) {
    if (!cb.hasHit()) return false;
    // Bullet gives the hit as a fraction of the path it was handed: 0.25 on a path of 8 is a
    // distance of 2. `length` must therefore be the one the path's end was computed from, with a
    // unit direction.
    h.distance = cb.m_closestHitFraction * length;
    h.normal = FromBullet(cb.m_hitNormalWorld).Normalized();
    return true;
}

// Callers pass the nearest distance found so far as `length`, so the ray ends there and a triangle
// behind an earlier hit is not reported.
bool RayMeetsMesh(const ColliderRecord& mesh, const Vector3& origin, const Vector3& dir, float length, PathHit& h) {
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + dir * length);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform a;
    a.setIdentity();
    a.setOrigin(from);
    btTransform b;
    b.setIdentity();
    b.setOrigin(to);
    // Tests this one object directly, without Bullet's broadphase, since the grid has already
    // picked the candidates. Only the origins of the two transforms matter to a ray, hence the
    // identity rotations.
    btCollisionWorld::rayTestSingle(a, b, mesh.object.get(), mesh.btShape.get(), mesh.transform, cb);
    return TakeHit(cb, length, h);
}

bool BallMeetsMesh(const ColliderRecord& mesh, const Sphere& mover, const Vector3& dir, float length, PathHit& h) {
    // SphereCast accepts a radius of 0, so the ball handed to Bullet is kept at 0.0001 or more.
    btSphereShape ball(std::max(mover.radius, 1e-4f));
    const Vector3 to = mover.center + dir * length;
    btCollisionWorld::ClosestConvexResultCallback cb(ToBullet(mover.center), ToBullet(to));
    btCollisionWorld::objectQuerySingle(&ball, ToBullet(mover.center, Quaternion::identity), ToBullet(to, Quaternion::identity),
                                        mesh.object.get(), mesh.btShape.get(), mesh.transform, cb, 0.0f);
    return TakeHit(cb, length, h);
}

// The nearest collider the mask and trigger flag let through that `meets(record, best, hit)`
// along the path from `origin`, `radius` wide, before `length`.
template <class Meets>
bool NearestOnPath(const PhysicsWorld::Impl& im, const Vector3& origin, const Vector3& dir, float length, float radius,
                   std::uint32_t mask, bool triggers, Meets&& meets, ColliderId& nearestId, PathHit& nearest) {
    // Starts as the full path and shrinks with each accepted hit. The shape tests get it as their
    // length, so later candidates are tested only over the part that could still win.
    float best = length;
    bool found = false;
    im.grid.Sweep(origin, dir, length, radius, best, [&](ColliderId id) {
        const ColliderRecord& r = im.At(id);
        if (!Masked(r, mask, triggers)) return;
        PathHit h;
        // With a path of 10, a hit at 6 lowers best to 6; a later one at 8 is refused and one at 4
        // takes over. A hit at exactly the best distance replaces the earlier one.
        if (!meets(r, best, h) || h.distance > best) return;
        best = h.distance;
        found = true;
        nearest = h;
        nearestId = id;
    });
    return found;
}

} // namespace

// Normalises the direction, lets NearestOnPath walk the grid with a path of no width, and picks
// the exact test by the world shape's type. `hit` is written only on success.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t mask,
                           bool triggers, QueryHit& hit) const {
    const Vector3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused too, along with zero and
    // negative ones. An infinite distance passes here and is cut to kLongestRay below.
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    auto meets = [&](const ColliderRecord& r, float best, PathHit& h) {
        switch (r.world.type) {
        case ShapeType::Sphere: return physics::Raycast(r.world.sphere, origin, dir, best, h);
        case ShapeType::Capsule: return physics::Raycast(r.world.capsule, origin, dir, best, h);
        case ShapeType::Box: return physics::Raycast(r.world.box, origin, dir, best, h);
        case ShapeType::Mesh: return RayMeetsMesh(r, origin, dir, best, h);
        }
        return false;
    };
    ColliderId id = kNone;
    PathHit h;
    if (!NearestOnPath(*impl_, origin, dir, std::min(maxDistance, kLongestRay), 0.0f, mask, triggers, meets, id, h)) return false;
    hit = {h.distance, origin + dir * h.distance, h.normal, id, impl_->At(id).user};
    return true;
}

// Works as Raycast does, but the path has the ball's radius, so the grid also offers colliders
// that the centre line alone would miss.
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              std::uint32_t mask, bool triggers, QueryHit& hit) const {
    const Vector3 dir = direction.Normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || !(radius >= 0.0f)) return false;
    const Sphere mover{origin, radius};
    auto meets = [&](const ColliderRecord& r, float best, PathHit& h) {
        switch (r.world.type) {
        case ShapeType::Sphere: return physics::SphereCast(r.world.sphere, mover, dir, best, h);
        case ShapeType::Capsule: return physics::SphereCast(r.world.capsule, mover, dir, best, h);
        case ShapeType::Box: return physics::SphereCast(r.world.box, mover, dir, best, h);
        case ShapeType::Mesh: return BallMeetsMesh(r, mover, dir, best, h);
        }
        return false;
    };
    ColliderId id = kNone;
    PathHit h;
    if (!NearestOnPath(*impl_, origin, dir, std::min(maxDistance, kLongestRay), radius, mask, triggers, meets, id, h)) return false;
    // The distance is how far the centre travelled, so the touching point lies one radius back
    // from the centre against the normal. A ball of radius 0.5 dropped from y = 5 onto a floor at
    // y = 0 travels 4.5: its centre is at 0.5 and the point at 0.
    hit = {h.distance, origin + dir * h.distance - h.normal * radius, h.normal, id, impl_->At(id).user};
    return true;
}

namespace {

bool MeshTouches(const PhysicsWorld::Impl& im, const ColliderRecord& mesh, Probe& probe) {
    AnyContact cb;
    im.world->contactPairTest(&probe.object, mesh.object.get(), cb);
    return cb.found;
}

// Spheres, capsules and boxes are settled by their separation, where 0 or less means touching, so
// mere contact counts. A mesh needs a temporary Bullet probe, built only once such a candidate
// comes up.
bool Touches(const PhysicsWorld::Impl& im, const ColliderRecord& r, const Sphere& s) {
    switch (r.world.type) {
    case ShapeType::Sphere: return Separate(s, r.world.sphere).distance <= 0.0f;
    case ShapeType::Capsule: return Separate(s, r.world.capsule).distance <= 0.0f;
    case ShapeType::Box: return Separate(s, r.world.box).distance <= 0.0f;
    case ShapeType::Mesh: {
        Probe probe(std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f)), ToBullet(s.center, Quaternion::identity));
        return MeshTouches(im, r, probe);
    }
    }
    return false;
}

bool Touches(const PhysicsWorld::Impl& im, const ColliderRecord& r, const Box& b) {
    switch (r.world.type) {
    case ShapeType::Sphere: return Separate(r.world.sphere, b).distance <= 0.0f;
    case ShapeType::Capsule: return Separate(r.world.capsule, b).distance <= 0.0f;
    case ShapeType::Box: return Near(r.world.box, b, 0.0f);
    case ShapeType::Mesh: {
        // Each half extent is raised on its own, so a flat box of (1, 0, 1) reaches Bullet as (1,
        // 0.0001, 1) and keeps its other sides.
        Probe probe(std::make_unique<btBoxShape>(ToBullet(Vector3::Max(b.half, Vector3(1e-4f, 1e-4f, 1e-4f)))),
                    ToBullet(b.center, b.rotation));
        return MeshTouches(im, r, probe);
    }
    }
    return false;
}

// Every collider the mask and trigger flag let through that touches `shape`, in the order they
// joined, after what `out` holds.
template <class Shape>
void Overlap(const PhysicsWorld::Impl& im, const Shape& shape, std::uint32_t mask, bool triggers, std::vector<ColliderId>& out) {
    // Marks where this query's ids begin. Only those are sorted, so ids the caller already had in
    // `out` keep their places.
    const std::size_t first = out.size();
    im.grid.Query(BoundsOf(shape), [&](ColliderId id) {
        if (Masked(im.At(id), mask, triggers) && Touches(im, im.At(id), shape)) out.push_back(id);
    });
    // The grid's visiting order says nothing about joining order, so the ids are put in order of
    // their serials.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [&](ColliderId a, ColliderId b) { return im.At(a).serial < im.At(b).serial; });
}

// The grid visit is not cut short, but once something touches, the short circuit skips the mask
// and shape tests for the remaining candidates.
template <class Shape>
bool AnyTouches(const PhysicsWorld::Impl& im, const Shape& shape, std::uint32_t mask, bool triggers) {
    bool found = false;
    im.grid.Query(BoundsOf(shape), [&](ColliderId id) {
        found = found || (Masked(im.At(id), mask, triggers) && Touches(im, im.At(id), shape));
    });
    return found;
}

} // namespace

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::uint32_t mask, bool triggers,
                                 std::vector<ColliderId>& out) const {
    Overlap(*impl_, Sphere{center, std::max(radius, 0.0f)}, mask, triggers, out);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                              std::uint32_t mask, bool triggers, std::vector<ColliderId>& out) const {
    // The rotation is normalised here, so callers may pass one that is not of unit length.
    Overlap(*impl_, Box{center, rotation.Normalized(), Vector3::Max(halfExtents, Vector3::zero)}, mask, triggers, out);
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, std::uint32_t mask, bool triggers) const {
    return AnyTouches(*impl_, Sphere{center, std::max(radius, 0.0f)}, mask, triggers);
}

bool PhysicsWorld::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                            std::uint32_t mask, bool triggers) const {
    return AnyTouches(*impl_, Box{center, rotation.Normalized(), Vector3::Max(halfExtents, Vector3::zero)}, mask, triggers);
}

} // namespace engine::physics
