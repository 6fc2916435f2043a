/*
 * Hands physics the sphere's centre and radius unscaled, as the object's frame has them, and
 * registers both as data fields, with a check that holds the radius to 0 or more.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/DataRules.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void SphereCollider::Reflect(TypeDecl& d) {
    d.Field("center", &SphereCollider::center);
    d.Field("radius", &SphereCollider::radius);
    d.Check("radius", +[](const SphereCollider& c) { return physics::AtLeast(c.radius, 0); });
}

void SphereCollider::DescribeShape(physics::ShapeDesc& shape) const {
    shape.type = physics::ShapeType::Sphere;
    shape.center = center;
    shape.radius = radius;
}

} // namespace engine
