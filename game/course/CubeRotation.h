#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// Spinning scenery: one degree about the world's up axis every frame (a step per frame).
class CubeRotation : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
