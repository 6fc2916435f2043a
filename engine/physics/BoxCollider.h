#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box along its object's axes.
class BoxCollider : public Collider {
public:
    Vector3 center;                     // in the object's frame, metres before scale
    Vector3 size{1.0f, 1.0f, 1.0f};     // edge lengths, metres before scale, never negative

    static void Reflect(TypeDecl& d);
    void DescribeShape(physics::ShapeDesc& shape) const override;
};

} // namespace engine
