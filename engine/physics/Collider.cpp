#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

void Collider::Reflect(TypeDecl& d) {
    d.Field("isTrigger", &Collider::isTrigger);
    // Probes that place objects while content is made hit the ground's colliders.
    d.RunInEditMode();
}

// A world without physics installed (a bare test world) keeps its colliders out of everything.
void Collider::OnEnable() {
    if (auto* physics = gameObject().world().Service<PhysicsSystem>()) physics->Add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}

Collider::~Collider() {
    if (system_) system_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return system_ ? system_->RigidbodyOf(*this) : nullptr; }

Vector3 Collider::WorldCenter() const {
    physics::ShapeDesc shape;
    DescribeShape(shape);
    return transform().TransformPoint(shape.center);
}

} // namespace engine
