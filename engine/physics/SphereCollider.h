#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A ball; its radius scales with the largest of its object's scales.
class SphereCollider : public Collider {
public:
    Vector3 center;        // in the object's frame, metres before scale
    float radius = 0.5f;   // metres before scale, never negative

    static void Reflect(TypeDecl& d);
    void DescribeShape(physics::ShapeDesc& shape) const override;
};

} // namespace engine
