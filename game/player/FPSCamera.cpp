/*
 * Adds the pointer axes to a stored yaw and pitch, then eases the world rotation toward them. The
 * stored angles hold the aim, so the easing never feeds back into it.
 */
#include "game/player/FPSCamera.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void FPSCamera::Reflect(engine::TypeDecl& d) {
    d.Field("minX", &FPSCamera::minX);
    d.Field("maxX", &FPSCamera::maxX);
    d.Field("Speed", &FPSCamera::Speed);
    d.Field("sensitivity", &FPSCamera::sensitivity);
    d.Field("rotY", &FPSCamera::rotY);
    d.Field("rotX", &FPSCamera::rotX);
}

void FPSCamera::Update() {
    rotY += engine::Input::GetAxis("Mouse X") * sensitivity;
    // Clamped every frame, so pulling back from the limit answers at once.
    rotX = engine::Mathf::Clamp(rotX + engine::Input::GetAxis("Mouse Y") * sensitivity, minX, maxX);
    // rotX is positive looking up, opposite to the turn about x, hence the minus.
    const engine::Quaternion goal = engine::Quaternion::Euler(-rotX, rotY, 0.0f);
    // Speed 6 at 60 fps gives 0.1.
    const float t = std::min(engine::Time::deltaTime() * Speed, 1.0f);
    transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), goal, t));
}

} // namespace game
