#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// A pointer-look camera: the pointer axes "Mouse X" and "Mouse Y" turn its yaw and pitch, the
// pitch held within minX..maxX, and the camera's world rotation eases toward the goal each frame
// by the fraction dt * Speed (capped at 1). The angles start at their editor values whatever the
// camera's own rotation, so a camera placed otherwise turns to them on its first frames. On a
// touch device the axes may stay at 0.
class FPSCamera : public engine::Behaviour {
public:
    float minX = -60.0f;      // lowest pitch, degrees
    float maxX = 60.0f;       // highest pitch, degrees
    float Speed = 0.0f;       // fraction of the remaining turn done per second
    float sensitivity = 0.0f; // degrees per unit of pointer axis
    float rotY = 0.0f;        // accumulated yaw, degrees, never wrapped
    float rotX = 0.0f;        // accumulated pitch, degrees, within minX..maxX; positive looks up

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
