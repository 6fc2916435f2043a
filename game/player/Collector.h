#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Orb;
class Player;

// The pickup sensor, a trigger volume that moves with the hero: applies each orb's payload to the
// hero, and pays a light rune's bonus (the hero's power × Tier ^ rate[Difficulty], whole). Each
// pickup counts once, however many of its colliders enter, and nothing counts while the hero is
// dead.
class Collector : public engine::Behaviour {
public:
    engine::Handle<Player> myMaster;  // the hero that receives pickups
    engine::Handle<Orb> compOrb;      // working slot: the orb being applied

    // The rune bonus for `power`: power × tier ^ exponent, truncated toward zero and kept within
    // the int range (0 for a non-finite result).
    static int RuneGain(float power, int tier, float exponent);

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
