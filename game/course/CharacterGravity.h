#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class CharacterMover;
}

namespace game {

// A plain gravity mover for characters other than the hero: each frame the vertical velocity is
// reset to one frame's gravity while the mover stands on ground and grows by it in the air, and
// the mover moves by dt * myVelocity. The horizontal velocity is the editor's.
class CharacterGravity : public engine::Behaviour {
public:
    engine::Handle<engine::CharacterMover> myController;  // the mover it drives; may be empty
    engine::Vector3 myVelocity;                           // metres per second
    float gravity = -10.0f;                               // vertical acceleration, m/s²

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
