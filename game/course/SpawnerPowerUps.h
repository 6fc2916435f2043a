#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class DataCheck;
}

namespace game {

class CanvasWorld;
class Orb;
class TextTimer;

// Keeps a power-up orb at a spot: the first one `timer` seconds after the stage starts, then each
// next one `timerSet` seconds after the last was collected, with a floating countdown meanwhile
// (a `timerSet` of 0 never respawns). At most one orb of a spawner is out or pending at a time.
class SpawnerPowerUps : public engine::Behaviour {
public:
    std::vector<engine::Handle<Orb>> Item;          // orb templates
    engine::Handle<engine::Transform> point;        // where orbs appear and the countdown floats
    engine::Handle<CanvasWorld> worldCanvas;        // makes the countdown; the object tagged "WorldCanvas"
    engine::Handle<TextTimer> myTimer;              // the countdown while a respawn is pending
    int select = -1;          // index into Item; negative: a random one for every spawn
    float essense = 0.0f;     // above 0: replaces the orb's power
    float value = 0.0f;       // above 0: replaces the magnitude of the orb's main power-up
    float timer = 10.0f;      // seconds to the next spawn (the first spawn's delay at start)
    float timerSet = 0.0f;    // respawn delay after each collection, seconds

    // Clones Item[num] (num < 0: a random entry) at `point`, unrotated, and configures it.
    void Spawn(int num);
    // The orb was collected: the respawn countdown starts, with its label.
    void SetTimer();

    static void Reflect(engine::TypeDecl& d);
    // A file must give at least one orb and a `select` inside the list.
    static void CheckData(const SpawnerPowerUps& s, engine::DataCheck& check);
    void Start() override;
    void Update() override;
};

} // namespace game
