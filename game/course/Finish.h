#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class OrbitCamera;
}

namespace game {

class Manager;

// The finale of a finish target (a FinishBullseye or FinishPillar on the same object hands it the
// multiplier): stores the score multiplier, ends the stage through the manager and turns an orbit
// camera on the hero.
class Finish : public engine::Behaviour {
public:
    engine::Handle<Manager> theManager;            // ends the stage (only its first call counts); set by the scene
    engine::Handle<engine::OrbitCamera> myCamera;  // its object is inactive until the finale

    // `multi` into Macros::ScoreMultiplier (on every call), then the manager's Finish, then the
    // camera on, looking at the object tagged "Player" (when there is one).
    void Finale(float multi);

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
