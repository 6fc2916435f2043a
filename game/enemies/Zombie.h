#pragma once
#include "game/enemies/Brawler.h"

namespace game {

// The heavier brawler: it keeps the hero it found at its spawn whatever the hub says, sets its
// destination without first testing that it stands near the mesh, strikes for 3 by default and
// writes "striked" to the log when a strike connects. Its relay is ZombieAnimator.
class Zombie : public Brawler {
public:
    engine::Handle<engine::GameObject> Target;  // the hero, found by the tag "Player" at its spawn

    Zombie() : Brawler({.name = "Zombie", .samplesMesh = false, .logsStrike = true}) { power = 3.0f; }

    static void Reflect(engine::TypeDecl& d);

protected:
    engine::Handle<engine::GameObject>& Chased() override { return Target; }
};

} // namespace game
