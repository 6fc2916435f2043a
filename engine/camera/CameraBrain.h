#pragma once
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

// On the main camera: each frame (in the camera step, after LateUpdate) it puts its object
// where the live virtual camera of highest priority wants the view. When that camera changes it
// blends from the view it showed to the new one over `blendTime` seconds, eased at both ends,
// swinging round the new camera's pivot rather than cutting through it, and never lower than
// the lower of the two views (so a blend does not dip into the ground between them). Without
// any live virtual camera the object is left where it is. The renderer's Camera on the same
// object draws through it: the brain moves the object and sets the camera's field of view.
class CameraBrain : public Behaviour {
public:
    float blendTime = 0.8f;  // seconds; 0 cuts
    // What the brain shows now (also for the renderer's camera).
    const CameraPose& output() const { return output_; }
    const VirtualCamera* activeCamera() const { return active_.Get(); }
    bool isBlending() const { return blending_; }

    // The camera step's own.
    void Step(float dt);
    // The view `u` (0-1, eased by the caller) of the way from `from` to `to`.
    static CameraPose Blend(const CameraPose& from, const CameraPose& to, float u);

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<VirtualCamera> active_;
    CameraPose output_;
    CameraPose from_;
    bool hasOutput_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    bool listed_ = false;
};

} // namespace engine
