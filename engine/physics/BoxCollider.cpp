/*
 * Declares the box's fields and the check on its size for reflection, and copies centre and edge
 * lengths, still unscaled, into the shape description physics reads.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/DataRules.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void BoxCollider::Reflect(TypeDecl& d) {
    d.Field("center", &BoxCollider::center);
    d.Field("size", &BoxCollider::size);
    d.Check("size", +[](const BoxCollider& c) { return physics::NoneNegative(c.size); });
}

void BoxCollider::DescribeShape(physics::ShapeDesc& shape) const {
    shape.type = physics::ShapeType::Box;
    shape.center = center;
    shape.size = size;
}

} // namespace engine
