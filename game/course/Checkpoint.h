#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IEventCheck.h"

namespace engine {
class Collider;
}

namespace game {

// A marker across the course: the first time the living hero passes through its trigger volume,
// the hero's spawn point moves here (this object's position and heading), so a death brings the
// hero back here instead of to the start of the stage. Later passes do nothing; a hero without a
// spawn point leaves it waiting.
class Checkpoint : public engine::Behaviour, public IEventCheck {
public:
    engine::Handle<engine::Collider> myTrigger;  // the volume passed: a trigger on this object (refused at load otherwise)
    engine::Handle<engine::GameObject> myLight;  // switched on when reached; may be empty
    engine::AssetRef<engine::AudioClip> mySFX;   // played when reached; may be empty
    bool reached = false;                        // the spawn point has moved here

    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
    static void CheckData(const Checkpoint& c, engine::DataCheck& check);
};

} // namespace game
