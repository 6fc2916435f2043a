/*
 * Computes a view from two axis angles and an optional target: the angles make a rotation, the
 * rotation swings the offset round a point above the target, and the camera looks back at that
 * point.
 */
#include "engine/camera/FollowCamera.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

void FollowCamera::Reflect(TypeDecl& d) {
    d.Field("target", &FollowCamera::target).Optional();
    d.Field("offset", &FollowCamera::offset);
    d.Field("lookHeight", &FollowCamera::lookHeight);
    d.Field("panAxis", &FollowCamera::panAxis);
    d.Field("tiltAxis", &FollowCamera::tiltAxis);
}

CameraPose FollowCamera::ComputePose(float) {
    panAxis.Set(panAxis.value);
    tiltAxis.Set(tiltAxis.value);
    const Quaternion turn = Quaternion::Euler(tiltAxis.value, panAxis.value, 0.0f);
    CameraPose pose;
    pose.fieldOfView = fieldOfView;
    if (!target) {
        pose.position = transform().position();
        pose.rotation = turn;
        return pose;
    }
    pose.pivot = target->position() + Vector3::up * lookHeight;
    pose.hasPivot = true;
    pose.position = pose.pivot + turn * offset;
    const Vector3 look = pose.pivot - pose.position;
    // An offset near zero leaves no direction to look along, so the rotation of the axes is used
    // instead.
    pose.rotation = look.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look) : turn;
    return pose;
}

} // namespace engine
