/*
 * Passes a body's velocities, moves and sleep state between the component and the physics server.
 * While the component has a system and is not kinematic, velocities are read from the server;
 * otherwise the component's own fields answer. Moves are only noted as pending while there is a
 * system.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Transform.h"
#include "engine/physics/DataRules.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void Rigidbody::Reflect(TypeDecl& d) {
    d.Field("mass", &Rigidbody::mass);
    d.Field("useGravity", &Rigidbody::useGravity);
    d.Field("isKinematic", &Rigidbody::isKinematic);
    d.Check("mass", +[](const Rigidbody& r) { return physics::AtLeast(r.mass, 0.001f); });
}

Rigidbody::~Rigidbody() {
    if (system_) system_->BodyGone(*this);
}

Vector3 Rigidbody::velocity() const {
    return system_ && !isKinematic ? system_->server().Velocity(body_) : velocity_;
}

// The field is written in every case, so a value set without a system, or while kinematic, is what
// velocity() then returns.
void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (system_ && !isKinematic) system_->server().SetVelocity(body_, v);
}

Vector3 Rigidbody::angularVelocity() const {
    return system_ && !isKinematic ? system_->server().AngularVelocity(body_) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (system_ && !isKinematic) system_->server().SetAngularVelocity(body_, degreesPerSecond);
}

// Without a collider there is no body to move at the step: the object goes there at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!system_) {
        transform().SetPosition(position);
        return;
    }
    // A second call while one is pending replaces the target; the two do not add up.
    movePosition_ = position;
    movePending_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!system_) {
        transform().SetRotation(rotation);
        return;
    }
    moveRotation_ = rotation.Normalized();
    rotatePending_ = true;
}

// Without a system the answer is false.
bool Rigidbody::IsSleeping() const { return system_ && system_->server().IsSleeping(body_); }

void Rigidbody::WakeUp() {
    if (system_) system_->server().WakeUp(body_);
}

} // namespace engine
