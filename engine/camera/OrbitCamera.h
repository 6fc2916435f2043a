#pragma once
#include "engine/camera/CameraAxis.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Handle.h"

namespace engine {

class StructDecl;
class Transform;

// One ring of an orbit camera: its height above the followed point and its radius, metres.
struct CameraOrbit {
    float height = 0.0f;
    float radius = 5.0f;
    static void Reflect(StructDecl& d);
};

// A camera on a surface round `follow`: `horizontalAxis` the heading in degrees (0 stands
// behind, on the -z side, wrapping over 0-360), `verticalAxis` 0-1 (clamped) from the bottom
// ring through the middle (0.5) to the top ring, blended smoothly between them. It looks at
// `lookAt` (or at `follow` without one). Without either it stays where it is.
class OrbitCamera : public VirtualCamera {
public:
    Handle<Transform> follow;
    Handle<Transform> lookAt;
    CameraAxis horizontalAxis{0.0f, 0.0f, 360.0f, true};
    CameraAxis verticalAxis{0.5f, 0.0f, 1.0f, false};
    CameraOrbit topRig{6.0f, 3.0f};
    CameraOrbit middleRig{2.5f, 7.0f};
    CameraOrbit bottomRig{0.5f, 5.0f};

    // Height and radius at a vertical value (0-1).
    CameraOrbit OrbitAt(float vertical) const;
    CameraPose ComputePose(float dt) override;
    static void Reflect(TypeDecl& d);
};

} // namespace engine
