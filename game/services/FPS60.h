#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// On a phone, asks for 300 frames per second at creation (the stage manager sets 60 when a stage
// is created, and the later setting holds). Elsewhere it does nothing.
class FPS60 : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
};

} // namespace game
