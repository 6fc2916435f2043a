/*
 * Passes an agent's requests on to the navigation system it has joined and declares its fields
 * with their limits. Enabling joins the world's system and disabling leaves it; the system fills
 * in system_ and agent_, so without a navigation service the requests fail and the readings are
 * zero or false.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/DataRules.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

using physics::AtLeast;

void NavMeshAgent::Reflect(TypeDecl& d) {
    d.Field("speed", &NavMeshAgent::speed);
    d.Field("acceleration", &NavMeshAgent::acceleration);
    d.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    d.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    d.Field("radius", &NavMeshAgent::radius);
    d.Field("height", &NavMeshAgent::height);
    d.Field("updateRotation", &NavMeshAgent::updateRotation);
    d.Check("speed", +[](const NavMeshAgent& a) { return AtLeast(a.speed, 0); });
    d.Check("acceleration", +[](const NavMeshAgent& a) { return AtLeast(a.acceleration, 0); });
    d.Check("stoppingDistance", +[](const NavMeshAgent& a) { return AtLeast(a.stoppingDistance, 0); });
    d.Check("radius", +[](const NavMeshAgent& a) { return AtLeast(a.radius, 0.01f); });
    d.Check("height", +[](const NavMeshAgent& a) { return AtLeast(a.height, 0.01f); });
}

void NavMeshAgent::OnEnable() {
    if (auto* navigation = gameObject().world().Service<NavigationSystem>()) navigation->Join(*this);
}

void NavMeshAgent::OnDisable() {
    // system_ is null when no service was found or the system has since been destroyed.
    if (system_) system_->Leave(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!system_ || agent_ < 0) return false;
    if (!system_->server().SetTarget(agent_, target, {2.0f, 3.0f, 2.0f})) return false;
    // Keeps the point as asked, while the crowd walks to the mesh point nearest it; a refused
    // target leaves the old destination.
    destination_ = target;
    return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!system_ || !system_->Place(*this, position)) return false;
    // Place has moved the object onto the mesh, so this is the snapped point, not the argument.
    destination_ = transform().position();
    return true;
}

void NavMeshAgent::ResetPath() {
    if (system_) system_->server().ClearTarget(agent_);
}

Vector3 NavMeshAgent::velocity() const { return system_ ? system_->server().Velocity(agent_) : Vector3::zero; }
bool NavMeshAgent::hasPath() const { return system_ && system_->server().hasTarget(agent_); }
float NavMeshAgent::remainingDistance() const { return system_ ? system_->server().RemainingDistance(agent_) : 0.0f; }

} // namespace engine
