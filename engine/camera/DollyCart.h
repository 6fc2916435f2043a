#pragma once
#include "engine/camera/BezierPath.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

// Rides its object along a path: each frame `position` grows by speed × dt and the object is
// placed at that distance along `path`, facing along it. `position` is not wrapped (the path's
// queries wrap it), so code can compare it with the path's length to see a lap end.
class DollyCart : public Behaviour {
public:
    Handle<BezierPath> path;
    float speed = 0.0f;     // metres per second along the path
    float position = 0.0f;  // metres from the path's first knot

    static void Reflect(TypeDecl& d);
    void Start() override { Place(); }
    void Update() override;
    void Place();
};

} // namespace engine
