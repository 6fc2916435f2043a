#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsSystem;
class TypeDecl;

// Makes its object's colliders (and those of descendants without a body of their own) one body.
// Dynamic: gravity, contacts and the velocities move it, and it writes its pose back to its object
// after each step; it sleeps when at rest and wakes when touched or given a velocity. Kinematic
// (isKinematic): it moves only where it is put, by MovePosition/MoveRotation or its transform, and
// pushes dynamic bodies on its way. A body exists while at least one of its colliders is in the
// physics world; until then the values below are kept and take effect when it joins.
class Rigidbody : public Component {
public:
    float mass = 1.0f;  // kg, dynamic only, above 0
    bool useGravity = true;
    bool isKinematic = false;

    // m/s in the world. A kinematic body keeps what it is given and is not moved by it.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Degrees per second about each world axis (the left-hand rule of our rotations).
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& degreesPerSecond);
    // Where the body is to be at the next physics step (its object's world position and rotation).
    // A kinematic body travels there during the step, pushing what is in its way; a dynamic one is
    // put there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    bool IsSleeping() const;
    void WakeUp();

    static void Reflect(TypeDecl& d);
    ~Rigidbody() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;  // while its body exists
    std::uint32_t body_ = 0xffffffffu;
    int colliders_ = 0;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool movePending_ = false;
    bool rotatePending_ = false;
    // What the body was made with and last wrote back, to see changes by code.
    bool madeKinematic_ = false;
    float madeMass_ = 1.0f;
    bool madeGravity_ = true;
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
};

} // namespace engine
