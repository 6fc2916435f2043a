#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Spawner;

// Keeps a stage populated through a set of spawners: every `timerSpawnSet` seconds it counts the
// objects tagged "Enemy" and, while they are fewer than `MobLimit`, asks a spawner other than the
// last one for a random mob within its stock; at the limit it pauses `timerOutSet` seconds.
class ManagerSpawn : public engine::Behaviour {
public:
    std::vector<engine::Handle<Spawner>> mySpawner;  // the spawners it drives (at least one)
    std::vector<int> stockSpawner;  // each spawner's stock size, taken before the first frame
    int selectSpawner = 0;          // the spawner used last
    int MobLimit = 0;               // spawns only while fewer objects are tagged "Enemy"
    float timerSpawn = 0.0f;        // to the next attempt, s; its scene value is the start delay; 0 or less: idle
    float timerSpawnSet = 0.0f;     // between attempts, s
    float timerOut = 0.0f;          // pause left after the limit was reached, s
    float timerOutSet = 0.0f;       // length of that pause, s

    static void Reflect(engine::TypeDecl& d);
    static void CheckData(const ManagerSpawn& m, engine::DataCheck& check);
    void Start() override;
    void Update() override;

private:
    void SpawnNext();
};

} // namespace game
