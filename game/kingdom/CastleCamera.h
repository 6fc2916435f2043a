#pragma once
#include "engine/camera/OrbitCamera.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// Swings the kingdom's orbit camera round the castle as a finger drags across the screen, and
// lets the swing coast and die away on release. A drag that began on the interface (a button,
// the level list) is the interface's and does not turn the camera.
class CastleCamera : public engine::Behaviour {
public:
    engine::Handle<engine::OrbitCamera> myCameraBody;  // horizontal axis in degrees, vertical 0-1
    float aimSmooth = 0.0f;    // degrees per pixel of drag; clamped to 0..1 when used
    engine::Vector2 velocity;  // the current swing, screen pixels per frame

    static void Reflect(engine::TypeDecl& d);
    void Update() override;

private:
    // Whether the first touch went down over the interface; kept while that finger stays down.
    bool touchOnInterface_ = false;
    int touchFinger_ = -1;
};

} // namespace game
