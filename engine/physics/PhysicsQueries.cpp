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
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Probe(std::unique_ptr<btCollisionShape> s, const btTransform& at) : shape(std::move(s)) {
        object.setCollisionShape(shape.get());
        object.setWorldTransform(at);
    }
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool found = false;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        if (p.getDistance() <= 0.0f) found = true;
        return 0;
    }
};

bool Masked(const ColliderRecord& r, std::uint32_t mask, bool triggers) {
    return ((mask >> r.layer) & 1u) && (triggers || !r.trigger);
}

} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t mask,
                           bool triggers, QueryHit& hit) const {
    const Impl& im = *impl_;
    const Vector3 dir = direction.Normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, kLongestRay);
    float best = length;
    bool found = false;
    im.grid.Sweep(origin, dir, length, 0.0f, best, [&](ColliderId id) {
        const ColliderRecord& r = im.At(id);
        if (!Masked(r, mask, triggers)) return;
        PathHit h;
        bool ok = false;
        switch (r.world.type) {
        case ShapeType::Sphere: ok = physics::Raycast(r.world.sphere, origin, dir, best, h); break;
        case ShapeType::Capsule: ok = physics::Raycast(r.world.capsule, origin, dir, best, h); break;
        case ShapeType::Box: ok = physics::Raycast(r.world.box, origin, dir, best, h); break;
        case ShapeType::Mesh: {
            const btVector3 from = ToBullet(origin);
            const btVector3 to = ToBullet(origin + dir * best);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            btTransform a;
            a.setIdentity();
            a.setOrigin(from);
            btTransform b;
            b.setIdentity();
            b.setOrigin(to);
            btCollisionWorld::rayTestSingle(a, b, r.object.get(), r.btShape.get(), r.transform, cb);
            if (cb.hasHit()) {
                ok = true;
                h.distance = cb.m_closestHitFraction * best;
                h.normal = FromBullet(cb.m_hitNormalWorld).Normalized();
            }
            break;
        }
        }
        if (!ok || h.distance > best) return;
        best = h.distance;
        found = true;
        hit.distance = h.distance;
        hit.normal = h.normal;
        hit.point = origin + dir * h.distance;
        hit.collider = id;
        hit.user = r.user;
    });
    return found;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              std::uint32_t mask, bool triggers, QueryHit& hit) const {
    const Impl& im = *impl_;
    const Vector3 dir = direction.Normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || !(radius >= 0.0f)) return false;
    const float length = std::min(maxDistance, kLongestRay);
    const Sphere mover{origin, radius};
    float best = length;
    bool found = false;
    im.grid.Sweep(origin, dir, length, radius, best, [&](ColliderId id) {
        const ColliderRecord& r = im.At(id);
        if (!Masked(r, mask, triggers)) return;
        PathHit h;
        bool ok = false;
        switch (r.world.type) {
        case ShapeType::Sphere: ok = physics::SphereCast(r.world.sphere, mover, dir, best, h); break;
        case ShapeType::Capsule: ok = physics::SphereCast(r.world.capsule, mover, dir, best, h); break;
        case ShapeType::Box: ok = physics::SphereCast(r.world.box, mover, dir, best, h); break;
        case ShapeType::Mesh: {
            btSphereShape ball(std::max(radius, 1e-4f));
            btCollisionWorld::ClosestConvexResultCallback cb(ToBullet(origin), ToBullet(origin + dir * best));
            btCollisionWorld::objectQuerySingle(&ball, ToBullet(origin, Quaternion::identity),
                                                ToBullet(origin + dir * best, Quaternion::identity), r.object.get(),
                                                r.btShape.get(), r.transform, cb, 0.0f);
            if (cb.hasHit()) {
                ok = true;
                h.distance = cb.m_closestHitFraction * best;
                h.normal = FromBullet(cb.m_hitNormalWorld).Normalized();
            }
            break;
        }
        }
        if (!ok || h.distance > best) return;
        best = h.distance;
        found = true;
        hit.distance = h.distance;
        hit.normal = h.normal;
        hit.point = origin + dir * h.distance - h.normal * radius;
        hit.collider = id;
        hit.user = r.user;
    });
    return found;
}

namespace {

bool MeshTouches(const PhysicsWorld::Impl& im, const ColliderRecord& mesh, Probe& probe) {
    AnyContact cb;
    im.world->contactPairTest(&probe.object, mesh.object.get(), cb);
    return cb.found;
}

bool SphereTouches(const PhysicsWorld::Impl& im, const ColliderRecord& r, const Sphere& s) {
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

bool BoxTouches(const PhysicsWorld::Impl& im, const ColliderRecord& r, const Box& b) {
    switch (r.world.type) {
    case ShapeType::Sphere: return Separate(r.world.sphere, b).distance <= 0.0f;
    case ShapeType::Capsule: return Separate(r.world.capsule, b).distance <= 0.0f;
    case ShapeType::Box: return Near(r.world.box, b, 0.0f);
    case ShapeType::Mesh: {
        Probe probe(std::make_unique<btBoxShape>(ToBullet(Vector3::Max(b.half, Vector3(1e-4f, 1e-4f, 1e-4f)))),
                    ToBullet(b.center, b.rotation));
        return MeshTouches(im, r, probe);
    }
    }
    return false;
}

void InJoiningOrder(const PhysicsWorld::Impl& im, std::vector<ColliderId>& out, std::size_t from) {
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
              [&](ColliderId a, ColliderId b) { return im.At(a).serial < im.At(b).serial; });
}

} // namespace

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::uint32_t mask, bool triggers,
                                 std::vector<ColliderId>& out) const {
    const Impl& im = *impl_;
    const Sphere s{center, std::max(radius, 0.0f)};
    const std::size_t first = out.size();
    im.grid.Query(BoundsOf(s), [&](ColliderId id) {
        if (Masked(im.At(id), mask, triggers) && SphereTouches(im, im.At(id), s)) out.push_back(id);
    });
    InJoiningOrder(im, out, first);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                              std::uint32_t mask, bool triggers, std::vector<ColliderId>& out) const {
    const Impl& im = *impl_;
    const Box b{center, rotation.Normalized(), Vector3::Max(halfExtents, Vector3::zero)};
    const std::size_t first = out.size();
    im.grid.Query(BoundsOf(b), [&](ColliderId id) {
        if (Masked(im.At(id), mask, triggers) && BoxTouches(im, im.At(id), b)) out.push_back(id);
    });
    InJoiningOrder(im, out, first);
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, std::uint32_t mask, bool triggers) const {
    const Impl& im = *impl_;
    const Sphere s{center, std::max(radius, 0.0f)};
    bool found = false;
    im.grid.Query(BoundsOf(s), [&](ColliderId id) {
        found = found || (Masked(im.At(id), mask, triggers) && SphereTouches(im, im.At(id), s));
    });
    return found;
}

bool PhysicsWorld::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                            std::uint32_t mask, bool triggers) const {
    const Impl& im = *impl_;
    const Box b{center, rotation.Normalized(), Vector3::Max(halfExtents, Vector3::zero)};
    bool found = false;
    im.grid.Query(BoundsOf(b), [&](ColliderId id) {
        found = found || (Masked(im.At(id), mask, triggers) && BoxTouches(im, im.At(id), b));
    });
    return found;
}

} // namespace engine::physics
