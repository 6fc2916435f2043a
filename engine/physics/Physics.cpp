/*
 * Forwards ray, sweep and overlap questions to the physics server of the current world and turns
 * the answers back into engine objects. The system is looked up anew on each call, so nothing is
 * held between calls and a change of current world takes effect at once. The server speaks in
 * collider ids; Fill and Handles map these to Collider handles through the same system that
 * answered. Without a system, queries report no hit, gravity falls back to a constant and setting
 * it does nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

PhysicsSystem* System() { return PhysicsSystem::Current(); }

// Called only after the server reported a hit, so a miss leaves the caller's RaycastHit as it was.
// The result is always true so that callers can return it directly.
bool Fill(const PhysicsSystem& physics, const physics::QueryHit& q, RaycastHit& hit) {
    hit.point = q.point;
    hit.normal = q.normal;
    hit.distance = q.distance;
    hit.collider = Handle<Collider>(physics.ColliderOf(q.collider));
    return true;
}

// One handle per id, in the order given, so the order the server put the ids in reaches the
// caller.
std::vector<Handle<Collider>> Handles(const PhysicsSystem& physics, const std::vector<physics::ColliderId>& ids) {
    std::vector<Handle<Collider>> out;
    out.reserve(ids.size());
    for (physics::ColliderId id : ids) out.emplace_back(physics.ColliderOf(id));
    return out;
}

} // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// A negative index means that no layer has the name, and shifting by it would be undefined, so the
// mask stays full. Were the layer number 2, the result would be every bit but 1 << 2, or
// 0xFFFFFFFB.
LayerMask Physics::DefaultRaycastLayers() {
    const int ignore = LayerMask::NameToLayer("Ignore Raycast");
    return ignore < 0 ? AllLayers : ~LayerMask(1u << ignore);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    PhysicsSystem* physics = System();
    physics::QueryHit q;
    // The null test has to come first: the server is reached through the system.
    if (!physics || !physics->server().Raycast(origin, direction, maxDistance, mask.value, triggers == QueryTriggers::Collide, q))
        return false;
    return Fill(*physics, q, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggers triggers) {
    PhysicsSystem* physics = System();
    physics::QueryHit q;
    if (!physics ||
        !physics->server().SphereCast(origin, radius, direction, maxDistance, mask.value, triggers == QueryTriggers::Collide, q))
        return false;
    return Fill(*physics, q, hit);
}

std::vector<Handle<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    PhysicsSystem* physics = System();
    if (!physics) return {};
    std::vector<physics::ColliderId> ids;
    physics->server().OverlapSphere(center, radius, mask.value, triggers == QueryTriggers::Collide, ids);
    return Handles(*physics, ids);
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    PhysicsSystem* physics = System();
    return physics && physics->server().CheckSphere(center, radius, mask.value, triggers == QueryTriggers::Collide);
}

std::vector<Handle<Collider>> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                                  LayerMask mask, QueryTriggers triggers) {
    PhysicsSystem* physics = System();
    if (!physics) return {};
    std::vector<physics::ColliderId> ids;
    physics->server().OverlapBox(center, halfExtents, rotation, mask.value, triggers == QueryTriggers::Collide, ids);
    return Handles(*physics, ids);
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, LayerMask mask,
                       QueryTriggers triggers) {
    PhysicsSystem* physics = System();
    return physics && physics->server().CheckBox(center, halfExtents, rotation, mask.value, triggers == QueryTriggers::Collide);
}

Vector3 Physics::gravity() {
    PhysicsSystem* physics = System();
    return physics ? physics->server().gravity() : Vector3(0, -9.81f, 0);
}

// Nothing is remembered when there is no system: gravity() goes on giving its default.
void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsSystem* physics = System()) physics->server().SetGravity(gravity);
}

} // namespace engine
