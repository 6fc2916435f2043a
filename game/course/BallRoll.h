#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

// Keeps a ball rolling: every frame the body's angular velocity is set to the world right axis
// times speedRotation. A body that has gone is skipped, told once.
class BallRoll : public engine::Behaviour {
public:
    engine::Handle<engine::Rigidbody> myBody;  // the rolling ball
    float speedRotation = 0.0f;                // degrees per second about the world x axis

    static void Reflect(engine::TypeDecl& d);
    void Update() override;

private:
    bool toldGone_ = false;
};

} // namespace game
