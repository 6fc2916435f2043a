#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with rounded ends along one of its object's axes. A height below twice the radius
// makes it a ball.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };
    Vector3 center;          // in the object's frame, metres before scale
    float radius = 0.5f;     // metres before scale, never negative
    float height = 2.0f;     // end to end, metres before scale, never negative
    Axis direction = Axis::Y;

    static void Reflect(TypeDecl& d);
    void DescribeShape(physics::ShapeDesc& shape) const override;
};

} // namespace engine
