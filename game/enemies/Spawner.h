#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// A point that clones mobs (enemy templates) where it stands. Idle, it serves a request at once;
// busy (during its start-up delay `timer`, or pacing out earlier requests), it queues the request
// and releases the queue one clone every `timerSet` seconds, the most recent request first. A
// request that finds the queue full is dropped.
class Spawner : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::GameObject>> Mob;  // the kinds it clones (at least one)
    int countCall = 0;           // queued requests; the top is listCall[countCall - 1]
    std::vector<int> listCall;   // queue storage; its length is the stock size
    float timer = 0.0f;          // busy countdown, s; its scene value is the start-up delay
    float timerSet = 0.0f;       // between releases, s
    bool randomSelect = false;   // every request's kind drawn at random

    // One mob of kind `num` (clamped into the list), now or queued.
    void Spawn(int num);
    int StockSize() const { return static_cast<int>(listCall.size()); }

    static void Reflect(engine::TypeDecl& d);
    static void CheckData(const Spawner& s, engine::DataCheck& check);
    void Update() override;
};

} // namespace game
