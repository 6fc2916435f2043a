/*
 * Clones mobs on request and paces the requests that arrive while timer is running. Spawn either
 * stores the index in listCall or clones at once; Update counts timer down and then feeds the top
 * entry back into Spawn. listCall and countCall form a stack whose capacity is the list's length.
 */
#include "game/enemies/Spawner.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void Spawner::Reflect(engine::TypeDecl& d) {
    d.Field("Mob", &Spawner::Mob);
    d.Field("countCall", &Spawner::countCall);
    d.Field("listCall", &Spawner::listCall);
    d.Field("timer", &Spawner::timer);
    d.Field("timerSet", &Spawner::timerSet);
    d.Field("randomSelect", &Spawner::randomSelect);
    d.Operation("Spawn", &Spawner::Spawn);
    d.Check(&Spawner::CheckData);
}

void Spawner::CheckData(const Spawner& s, engine::DataCheck& check) {
    check.Expect(!s.Mob.empty(), "Mob", "at least one mob template");
    check.Expect(s.countCall >= 0 && s.countCall <= s.StockSize(), "countCall",
                 "a number of queued requests from 0 to the length of listCall");
    check.Expect(s.timer <= 0.0f || !s.listCall.empty(), "listCall",
                 "room for at least one request, as the spawner starts busy (timer above 0)");
}

void Spawner::Spawn(int num) {
    // A queued request passes here again on its release, so its kind is redrawn and the stored
    // index does not decide it.
    if (randomSelect) num = engine::Random::Range(0, static_cast<int>(Mob.size()));
    // With 3 templates, 7 becomes 2 and -1 becomes 0. Mob must not be empty, or the clamp has no
    // valid range.
    const int idx = std::clamp(num, 0, static_cast<int>(Mob.size()) - 1);
    if (timer > 0.0f) {
        // A full queue drops the request rather than writing past its end.
        if (countCall >= StockSize()) return;
        listCall[static_cast<std::size_t>(countCall)] = idx;
        countCall++;
        return;
    }
    countCall -= 1;
    // On a release from Update, a countCall of 2 drops to 1 and the timer restarts for the entry
    // left; 1 drops to 0 and the spawner turns idle.
    if (countCall >= 1) timer = timerSet;
    engine::Instantiate(*Mob[static_cast<std::size_t>(idx)], transform().position(), engine::Quaternion::identity);
}

void Spawner::Update() {
    if (timer <= 0.0f) return;
    timer -= engine::Time::deltaTime();
    // timer has already run out here, so Spawn clones the entry instead of queueing it again.
    if (timer <= 0.0f && countCall >= 1) Spawn(listCall[static_cast<std::size_t>(countCall - 1)]);
}

} // namespace game
