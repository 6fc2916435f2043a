#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Player;

// The obstacle sensor, on a solid collider that moves with the hero: bumping into something while
// free makes the hero jump in the air, once per obstacle. It stays blocked until the remembered
// obstacle's contact ends, the hero lands (BlockNull) or the obstacle is destroyed.
class CheckerAir : public engine::Behaviour {
public:
    engine::Handle<Player> myPlayer;             // the hero to make jump
    engine::Handle<engine::GameObject> block;    // the obstacle touched last; none when free

    // Forget the remembered obstacle; the hero's landing calls it.
    void BlockNull();

    static void Reflect(engine::TypeDecl& d);
    void OnCollisionEnter(engine::Collider& other) override;
    void OnCollisionExit(engine::Collider& other) override;
};

} // namespace game
