/*
 * Points a transform at the main camera, then turns it half round its own Y axis; without a camera
 * it stays unturned.
 */
#include "game/stage/FaceCamera.h"

#include "engine/render/Camera.h"

namespace game {

bool FaceMainCamera(engine::Transform& t) {
    const engine::Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera) return false;
    t.LookAt(camera->transform().position());
    t.Rotate({0.0f, 180.0f, 0.0f}, engine::Space::Self);
    return true;
}

} // namespace game
