#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Orb;

// Names the orb a part of a model belongs to. Nothing in the game calls it; FreeUp is there for
// animation events and does nothing.
class Essense : public engine::Behaviour {
public:
    engine::Handle<Orb> Owner;

    // The owner's power (essense); 0 once the owner has gone.
    float GetEssense() const;
    void FreeUp() {}

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
