#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// A marker on the lab's demonstration balls; it does nothing.
class LabBall : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl& d);
    void Start() override {}
    void Update() override {}
};

} // namespace game
