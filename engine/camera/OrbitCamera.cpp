/*
 * Places a camera on a surface given by three rings and turns it towards a target. The vertical
 * axis picks a height and radius through OrbitAt, the horizontal axis swings that point round the
 * centre, and follow and lookAt each stand in for the other when it is unset.
 */
#include "engine/camera/OrbitCamera.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace engine {

void CameraOrbit::Reflect(StructDecl& d) {
    d.Field("height", &CameraOrbit::height);
    d.Field("radius", &CameraOrbit::radius);
}

void OrbitCamera::Reflect(TypeDecl& d) {
    d.Field("follow", &OrbitCamera::follow).Optional();
    d.Field("lookAt", &OrbitCamera::lookAt).Optional();
    d.Field("horizontalAxis", &OrbitCamera::horizontalAxis);
    d.Field("verticalAxis", &OrbitCamera::verticalAxis);
    d.Field("topRig", &OrbitCamera::topRig);
    d.Field("middleRig", &OrbitCamera::middleRig);
    d.Field("bottomRig", &OrbitCamera::bottomRig);
}

CameraOrbit OrbitCamera::OrbitAt(float vertical) const {
    const float v = std::clamp(vertical, 0.0f, 1.0f);
    const CameraOrbit& a = v < 0.5f ? bottomRig : middleRig;
    const CameraOrbit& b = v < 0.5f ? middleRig : topRig;
    float u = v < 0.5f ? v * 2.0f : (v - 0.5f) * 2.0f;
    // This easing has zero slope at both ends, so height and radius pass the middle ring without a
    // kink. With the default rings, v = 0.25 gives u = 0.5, hence height 1.5 and radius 6.
    u = u * u * (3.0f - 2.0f * u);
    return {Mathf::LerpUnclamped(a.height, b.height, u), Mathf::LerpUnclamped(a.radius, b.radius, u)};
}

CameraPose OrbitCamera::ComputePose(float) {
    horizontalAxis.Set(horizontalAxis.value);
    verticalAxis.Set(verticalAxis.value);
    CameraPose pose;
    pose.fieldOfView = fieldOfView;
    const Transform* centre = follow ? follow.Get() : lookAt.Get();
    const Transform* look = lookAt ? lookAt.Get() : follow.Get();
    // No centre means that both handles are empty; past this test look is therefore not null
    // either.
    if (!centre) {
        pose.position = transform().position();
        pose.rotation = transform().rotation();
        return pose;
    }
    const CameraOrbit ring = OrbitAt(verticalAxis.value);
    pose.position = centre->position() + Quaternion::Euler(0.0f, horizontalAxis.value, 0.0f) * Vector3(0.0f, ring.height, -ring.radius);
    pose.pivot = look->position();
    pose.hasPivot = true;
    const Vector3 dir = pose.pivot - pose.position;
    pose.rotation = dir.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(dir) : transform().rotation();
    return pose;
}

} // namespace engine
