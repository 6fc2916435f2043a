#pragma once
#include "engine/camera/CameraAxis.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Handle.h"

namespace engine {

class Transform;

// A camera behind its target, turned by two axes: `panAxis` the heading in degrees (wrapping
// over 0-360; 0 looks along +z), `tiltAxis` the pitch in degrees (positive looks down, clamped
// to its range). The camera stands at `offset` (metres, in the turned frame: -z is behind, +y
// above) from the point `lookHeight` above the target, and looks at that point. Without a
// target it stays where it is and only turns.
class FollowCamera : public VirtualCamera {
public:
    Handle<Transform> target;
    Vector3 offset{0.0f, 0.0f, -7.0f};
    float lookHeight = 1.5f;
    CameraAxis panAxis{0.0f, 0.0f, 360.0f, true};
    CameraAxis tiltAxis{20.0f, -10.0f, 70.0f, false};

    CameraPose ComputePose(float dt) override;
    static void Reflect(TypeDecl& d);
};

} // namespace engine
