#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// Scenery that keeps its forward (+z) at the camera: before its first frame it takes the main
// camera's transform, then turns to look at it every frame (world up as up). With no main camera
// it stays as it is.
class FaceCamera : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> positionCamera;  // found before the first frame

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;
};

} // namespace game
