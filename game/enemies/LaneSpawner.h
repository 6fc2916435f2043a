#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class BezierPath;
}

namespace game {

// Keeps path runners coming: every `timerSet` seconds it clones runner template `selectPeon` of
// `Peon` (where the template stands) and starts it on one of `Path` drawn at random, unless the
// stage already holds `maxPeons` or more objects tagged "Enemy" (every enemy counts).
class LaneSpawner : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::BezierPath>> Path;  // starting paths
    std::vector<engine::Handle<engine::GameObject>> Peon;  // runner templates (a PathOrk on the root)
    int selectPeon = 0;   // index into Peon of the template used
    int maxPeons = 0;     // population limit
    float timerSet = 0.0f;  // spawn interval, s
    float timer = 0.0f;     // to the next spawn, s

    // Clones one runner and gives it a starting path.
    void CreateOrk();

    static void Reflect(engine::TypeDecl& d);
    static void CheckData(const LaneSpawner& s, engine::DataCheck& check);
    void Update() override;

private:
    bool toldBadSetup_ = false;
};

} // namespace game
