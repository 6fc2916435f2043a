#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Player;

// The hero's melee range: a trigger volume that moves with the hero. A damageable that still has
// health and enters becomes the target, and the hero engages it; when the target leaves, the hero
// releases it. Only the newest entrant counts: an older one still inside is not taken back.
class CheckMelee : public engine::Behaviour {
public:
    engine::Handle<Player> myPlayer;             // the hero to engage
    engine::Handle<engine::GameObject> Target;  // the newest entrant still counted as inside

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace game
