#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Collectable;
class Player;

// The pickup sensor, a trigger volume that moves with the hero: a pickup that enters pays the hero
// (an orb its payload, a light rune its bonus: the hero's power × Tier ^ rate[Difficulty], whole),
// then is collected. Each pickup counts once, however many of its colliders enter, and nothing
// counts while the hero is dead.
class Collector : public engine::Behaviour {
public:
    engine::Handle<Player> myMaster;      // the hero that receives pickups
    engine::Handle<Collectable> compOrb;  // working slot: the pickup being applied

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
