#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
namespace physics {
struct ShapeDesc;
}

// Base of every collider: a shape on its object, in the physics world while it is enabled on an
// active object. The object's layer says what it touches (the project's layer matrix); its
// transform places it, scaled.
//
// Bodies: a collider moves with the nearest Rigidbody or CharacterMover on its own object or an
// ancestor (its body); with none it is static. Static and kinematic colliders follow their
// transforms: a move by code, by a parent, by SetActive or by Instantiate reaches physics before
// the next step. Dynamic bodies move their objects after it.
//
// Contacts, computed from what touches at the end of each physics step (Behaviour.h says when they
// are heard):
//  - OnTriggerEnter/Exit(other): a trigger and any collider begin or stop to overlap;
//  - OnCollisionEnter/Exit(other): two solid colliders begin or stop to touch.
// Each pair is heard once at its start and once at its end, by the behaviours on each collider's
// own object; two static colliders never touch; the two sides' layers must touch. Disabling or
// destroying a collider (or deactivating its object) ends its pairs without an exit; enabled again
// inside something, it hears a new enter. A collider made during Update takes part from the next
// step. In a callback anything may be destroyed, disabled or made: the rest of the step's
// callbacks still arrive, skipping objects already gone.
class Collider : public Behaviour {
public:
    // Overlaps without pushing anything; heard as triggers.
    bool isTrigger = false;

    // The rigid body this collider moves with; null when static or on a character mover.
    Rigidbody* attachedRigidbody() const;
    // The middle of its shape in world space (its object's position for a mesh), metres.
    Vector3 WorldCenter() const;

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

    // The physics system's own: the shape in the object's frame, before scale.
    virtual void DescribeShape(physics::ShapeDesc& shape) const = 0;

protected:
    Collider() = default;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;  // while in the physics world
    std::uint32_t slot_ = 0;           // its entry in the system
};

} // namespace engine
