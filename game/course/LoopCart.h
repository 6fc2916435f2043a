#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A body that travels from `posStart` toward `posEnd` at `speed` and, once a frame's step would
// reach the end, is put straight back at the start (without a last move onto the end), over and
// over: a moving obstacle to dodge.
class LoopCart : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> posStart;  // where it restarts
    engine::Handle<engine::Transform> posEnd;    // where it heads
    engine::Handle<engine::Rigidbody> myBody;    // moved kinematically toward the end
    float speed = 0.0f;                          // m/s

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
