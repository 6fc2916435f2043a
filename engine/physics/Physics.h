#pragma once
#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray or a swept sphere met first.
struct RaycastHit {
    Vector3 point;          // on the collider's surface, world space
    Vector3 normal;         // of that surface, unit length, facing the query
    float distance = 0.0f;  // along the direction from the origin (the sphere's centre), metres
    Handle<Collider> collider;
    Transform* transform() const;       // the collider's object's; nullptr when none
    Rigidbody* rigidbody() const;       // the body the collider moves with; nullptr when none
};

// Whether queries see trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// Questions to the running world's physics. Queries see colliders as they stand now (moves made
// this frame included), on the layers of the mask, triggers too unless told otherwise. A query
// that starts inside a collider does not hit that one. Directions need not be unit length; a zero
// direction, a negative length or radius, or a world without physics finds nothing.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr LayerMask AllLayers = LayerMask::Everything();
    // Every layer but the one named "Ignore Raycast", the default of the ray and sweep queries.
    static LayerMask DefaultRaycastLayers();

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask mask = DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        LayerMask mask = DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Collide);
    // A sphere of `radius` swept from `origin`; the hit point is where it first touches.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers(),
                           QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider touching or inside the sphere, in the order they joined the world.
    static std::vector<Handle<Collider>> OverlapSphere(const Vector3& center, float radius, LayerMask mask = AllLayers,
                                                       QueryTriggers triggers = QueryTriggers::Collide);
    static bool CheckSphere(const Vector3& center, float radius, LayerMask mask = DefaultRaycastLayers(),
                            QueryTriggers triggers = QueryTriggers::Collide);
    // A box of half extents `halfExtents` turned by `rotation` (identity: along the world axes).
    static std::vector<Handle<Collider>> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                    const Quaternion& rotation = Quaternion::identity,
                                                    LayerMask mask = AllLayers,
                                                    QueryTriggers triggers = QueryTriggers::Collide);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation = Quaternion::identity,
                         LayerMask mask = DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Collide);

    // m/s², (0, -9.81, 0) unless the game sets another.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
};

} // namespace engine
