#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A static surface of triangles, one of the built-in shapes (the renderer draws the same names
// with the same sizes), scaled by its object. Always static: on a body it still does not move.
//   "Plane" 1 x 1 in x and z, facing +y; "Cube" 1 x 1 x 1; "Ramp" a wedge on a 1 x 1 base
//   rising from y = -0.5 at z = -0.5 to y = 0.5 at z = 0.5; "Cylinder" diameter 1, height 2
//   along y; "Cone" base diameter 1 at y = -0.5, tip at y = 0.5. All centred on the origin.
class MeshCollider : public Collider {
public:
    enum class Shape { Plane, Cube, Ramp, Cylinder, Cone };
    Shape mesh = Shape::Cube;

    static void Reflect(TypeDecl& d);
    void DescribeShape(physics::ShapeDesc& shape) const override;
};

} // namespace engine
