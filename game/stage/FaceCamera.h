#pragma once
#include "engine/scene/Transform.h"

namespace game {

// Turns `t` so that its readable side (-z, as a world canvas is read) faces the main camera: its
// forward at the camera, then half a turn about its own vertical axis. False, and nothing
// turned, without a main camera.
bool FaceMainCamera(engine::Transform& t);

} // namespace game
