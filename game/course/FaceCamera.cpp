/*
 * Finds the main camera once in Start and turns toward its current position every frame, so a
 * camera that becomes main later is not picked up.
 */
#include "game/course/FaceCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void FaceCamera::Reflect(engine::TypeDecl& d) { d.Field("positionCamera", &FaceCamera::positionCamera).Optional(); }

void FaceCamera::Start() {
    const engine::Handle<engine::Camera> camera = engine::Camera::main();
    // Replaces any value loaded into positionCamera, even with an empty handle.
    positionCamera = camera ? engine::Handle<engine::Transform>(&camera->transform()) : engine::Handle<engine::Transform>();
}

void FaceCamera::Update() {
    if (!positionCamera) return;
    transform().LookAt(positionCamera->position(), engine::Vector3::up);
}

} // namespace game
