#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// The relay on an actor's animated model: the clips' events reach the actor (a component
// fulfilling INpc on `Owner`) through it: the attack's hit frame calls Strike, the end of the
// knock-out calls FreeUp.
class AnimatorTools : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> Owner;  // the actor's root object; carries an INpc

    void Strike();
    void FreeUp();

    static void Reflect(engine::TypeDecl& d);
    // Owner must carry an INpc: the loader refuses a relay with nothing to relay to.
    static void CheckData(const AnimatorTools& a, engine::DataCheck& check);
};

} // namespace game
