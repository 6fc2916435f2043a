#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Zombie;

// The relay on a Zombie's animated model: the hit frame calls Strike, the end of the knock-out
// FreeUp, which removes the Zombie's object directly.
class ZombieAnimator : public engine::Behaviour {
public:
    engine::Handle<Zombie> Owner;

    void Strike();
    void FreeUp();

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
