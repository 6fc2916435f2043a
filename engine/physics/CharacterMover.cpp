/*
 * Describes the mover to reflection and, as an upright capsule, to physics, and hands each Move to
 * the current PhysicsSystem, a friend that can reach the private state behind the header's
 * getters.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/DataRules.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void CharacterMover::Reflect(TypeDecl& d) {
    d.Field("center", &CharacterMover::center);
    d.Field("radius", &CharacterMover::radius);
    d.Field("height", &CharacterMover::height);
    d.Field("slopeLimit", &CharacterMover::slopeLimit);
    d.Field("stepOffset", &CharacterMover::stepOffset);
    d.Field("skinWidth", &CharacterMover::skinWidth);
    d.Check("radius", +[](const CharacterMover& c) { return physics::AtLeast(c.radius, 0.001f); });
    d.Check("height", +[](const CharacterMover& c) { return physics::AtLeast(c.height, 0); });
    d.Check("slopeLimit", +[](const CharacterMover& c) { return physics::Within(c.slopeLimit, 0, 90); });
    d.Check("stepOffset", +[](const CharacterMover& c) { return physics::AtLeast(c.stepOffset, 0); });
    // The sweep adds the skin to the radius, so 0.5 with 0.05 sweeps as 0.55.
    d.Check("skinWidth", +[](const CharacterMover& c) { return physics::AtLeast(c.skinWidth, 0.001f); });
}

void CharacterMover::DescribeShape(physics::ShapeDesc& shape) const {
    shape.type = physics::ShapeType::Capsule;
    shape.center = center;
    shape.radius = radius;
    shape.height = height;
    // The Y axis, the same value CapsuleCollider gets from Axis::Y.
    shape.axis = 1;
}

CollisionFlags CharacterMover::Move(const Vector3& motion) {
    // With no current system the mover stays where it is and None comes back.
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics ? physics->Move(*this, motion) : CollisionFlags::None;
}

} // namespace engine
