#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Stickman;

// A brawler's small trigger volume that notices jump pads: touching one launches the brawler
// with the pad's answer for its position and walking velocity.
class JumpBox : public engine::Behaviour {
public:
    engine::Handle<Stickman> stickman;  // the brawler that owns the volume

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
