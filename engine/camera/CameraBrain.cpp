/*
 * Drives the object from the system's best virtual camera, cutting or blending when that choice
 * changes. Step takes the camera's pose, mixes it with the view saved at the change if a blend is
 * running, and keeps the result in output_ before applying it to the transform and Camera. That
 * stored output is where the next blend starts. Enabling and disabling add and remove the brain
 * from the current CameraSystem.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/CameraSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {

void CameraBrain::Reflect(TypeDecl& d) {
    d.Field("blendTime", &CameraBrain::blendTime);
}

void CameraBrain::OnEnable() {
    // listed_ prevents a second Add and lets OnDisable remove only a brain that was added.
    if (CameraSystem* system = CameraSystem::Current(); system && !listed_) {
        system->Add(*this);
        listed_ = true;
    }
}

void CameraBrain::OnDisable() {
    if (CameraSystem* system = CameraSystem::Current(); system && listed_) system->Remove(*this);
    listed_ = false;
}

CameraPose CameraBrain::Blend(const CameraPose& from, const CameraPose& to, float u) {
    CameraPose out = to;
    if (to.hasPivot) {
        // Swing round the pivot: direction turned, distance eased, so the path is an arc about
        // what the camera looks at instead of a chord through it.
        const Vector3 a = from.position - to.pivot, b = to.position - to.pivot;
        const float da = a.magnitude(), db = b.magnitude();
        // A view sitting on the pivot has no direction to turn, and dividing by its distance would
        // fail, so it moves straight instead.
        if (da > 1e-4f && db > 1e-4f) {
            const Quaternion turn = Quaternion::Slerp(Quaternion::identity, Quaternion::FromToRotation(a, b), u);
            out.position = to.pivot + (turn * (a / da)) * Mathf::LerpUnclamped(da, db, u);
        } else {
            out.position = Vector3::LerpUnclamped(from.position, to.position, u);
        }
    } else {
        out.position = Vector3::LerpUnclamped(from.position, to.position, u);
    }
    out.position.y = std::max(out.position.y, std::min(from.position.y, to.position.y));
    out.rotation = Quaternion::Slerp(from.rotation, to.rotation, u);
    out.fieldOfView = Mathf::LerpUnclamped(from.fieldOfView, to.fieldOfView, u);
    return out;
}

void CameraBrain::Step(float dt) {
    CameraSystem* system = CameraSystem::Current();
    VirtualCamera* best = system ? system->Best() : nullptr;
    if (!best) return;
    const CameraPose pose = best->ComputePose(dt);
    if (best != active_.Get()) {
        // The first view is a cut, as there is no earlier output to blend from.
        blending_ = hasOutput_ && blendTime > 0.0f;
        // Taken before output_ is overwritten, so a change in mid-blend carries on from the
        // half-blended view without a jump.
        from_ = output_;
        blendElapsed_ = 0.0f;
        active_ = Handle<VirtualCamera>(best);
    }
    if (blending_) {
        blendElapsed_ += dt;
        const float u = std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
        // Smoothstep easing: u of 0.25 gives about 0.16, 0.5 gives 0.5. The target is this step's
        // pose, so a moving camera is followed during the blend.
        output_ = Blend(from_, pose, u * u * (3.0f - 2.0f * u));
        if (u >= 1.0f) blending_ = false;
    } else {
        output_ = pose;
    }
    hasOutput_ = true;
    transform().SetPositionAndRotation(output_.position, output_.rotation);
    if (auto camera = GetComponent<Camera>()) camera->fieldOfView = std::clamp(output_.fieldOfView, 1.0f, 179.0f);
}

} // namespace engine
