/*
 * Declares the capsule's fields and limits for reflection, and fills in its shape description in
 * the object's own frame, before scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/DataRules.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void CapsuleCollider::Reflect(TypeDecl& d) {
    d.Field("center", &CapsuleCollider::center);
    d.Field("radius", &CapsuleCollider::radius);
    d.Field("height", &CapsuleCollider::height);
    d.Field("direction", &CapsuleCollider::direction, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
    d.Check("radius", +[](const CapsuleCollider& c) { return physics::AtLeast(c.radius, 0); });
    d.Check("height", +[](const CapsuleCollider& c) { return physics::AtLeast(c.height, 0); });
}

void CapsuleCollider::DescribeShape(physics::ShapeDesc& shape) const {
    shape.type = physics::ShapeType::Capsule;
    shape.center = center;
    shape.radius = radius;
    shape.height = height;
    // Relies on the order of Axis: X, Y and Z become 0, 1 and 2, so reordering the enum would turn
    // existing capsules.
    shape.axis = static_cast<int>(direction);
}

} // namespace engine
