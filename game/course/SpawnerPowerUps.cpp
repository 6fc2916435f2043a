/*
 * Counts a timer down in Update and clones an orb template when it runs out. The new orb is given
 * a handle to its spawner, and SetTimer restarts the countdown. Spawn leaves the timer alone, so
 * after a spawn Update stays idle until SetTimer or other code raises the timer above 0.
 */
#include "game/course/SpawnerPowerUps.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/Orb.h"
#include "game/stage/CanvasWorld.h"
#include "game/stage/TextTimer.h"

namespace game {

void SpawnerPowerUps::Reflect(engine::TypeDecl& d) {
    d.Field("Item", &SpawnerPowerUps::Item);
    d.Field("point", &SpawnerPowerUps::point);
    d.Field("worldCanvas", &SpawnerPowerUps::worldCanvas).Optional();
    d.Field("myTimer", &SpawnerPowerUps::myTimer).Optional();
    d.Field("select", &SpawnerPowerUps::select);
    d.Field("essense", &SpawnerPowerUps::essense);
    d.Field("value", &SpawnerPowerUps::value);
    d.Field("timer", &SpawnerPowerUps::timer);
    d.Field("timerSet", &SpawnerPowerUps::timerSet);
    d.Operation("Spawn", &SpawnerPowerUps::Spawn);
    d.Operation("SetTimer", &SpawnerPowerUps::SetTimer);
    d.Check(&SpawnerPowerUps::CheckData);
}

void SpawnerPowerUps::CheckData(const SpawnerPowerUps& s, engine::DataCheck& check) {
    check.Expect(!s.Item.empty(), "Item", "at least one orb template");
    // Only the upper bound is tested, because negative values are valid: with 3 templates, -1 and
    // 2 pass while 3 is refused.
    check.Expect(s.select < static_cast<int>(s.Item.size()), "select",
                 "a negative number (a random orb) or an index into Item, below " + std::to_string(s.Item.size()));
}

void SpawnerPowerUps::Start() {
    // A tagged canvas replaces whatever the data named; without one the loaded handle is kept.
    if (const auto canvas = engine::GameObject::FindWithTag("WorldCanvas")) worldCanvas = canvas->GetComponent<CanvasWorld>();
}

void SpawnerPowerUps::Update() {
    if (timer <= 0.0f) return;
    timer -= engine::Time::deltaTime();
    if (myTimer) myTimer->TextSet(engine::ToFixed(timer, 1) + "s");
    // Only the update in which the timer crosses zero gets past this line, so one countdown gives
    // one spawn.
    if (timer > 0.0f) return;
    Spawn(select);
    if (myTimer) myTimer->TextDestroy();
}

void SpawnerPowerUps::Spawn(int num) {
    // Drawn anew on each call, so a negative select can give a different orb every time.
    if (num < 0) num = engine::Random::Range(0, static_cast<int>(Item.size()));
    // Lists made in code skip the load check.
    if (num >= static_cast<int>(Item.size()) || !Item[static_cast<std::size_t>(num)]) {
        engine::Debug::LogWarning("SpawnerPowerUps on '" + gameObject().name() + "': no orb template number " +
                                  std::to_string(num) + "; nothing spawned");
        return;
    }
    const auto orb = engine::Instantiate(Item[static_cast<std::size_t>(num)], point->position(), engine::Quaternion::identity);
    if (orb) orb->SetMe(engine::Handle<SpawnerPowerUps>(this), essense, value);
}

void SpawnerPowerUps::SetTimer() {
    timer = timerSet;
    // A respawn countdown needs a world canvas for its label; without one it counts unseen.
    if (worldCanvas) myTimer = worldCanvas->Timer(point->position());
}

} // namespace game
