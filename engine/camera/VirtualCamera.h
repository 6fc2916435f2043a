#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Where a view would be: what every virtual camera offers the camera brain.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;  // vertical, degrees
    Vector3 pivot;              // the point it looks at (blends swing round it)
    bool hasPivot = false;
};

// A candidate view for the main camera. The camera brain shows the live one (enabled, on an
// active object) of highest `priority`; of equals, the one that became live last. Turning a
// virtual camera's object on or off is how game code switches views.
class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    float fieldOfView = 60.0f;

    // This frame's view; called by the brain in the camera step with the frame's delta time.
    virtual CameraPose ComputePose(float dt) = 0;
    // When it became live (for ties); larger is later.
    unsigned long liveSince() const { return liveSince_; }

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned long liveSince_ = 0;
    bool listed_ = false;
};

} // namespace engine
