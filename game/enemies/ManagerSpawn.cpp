/*
 * Counts down to spawn attempts and hands each one to a spawner picked at random. Start measures
 * the spawners once, Update runs the two countdowns and checks the crowd, and SpawnNext moves
 * selectSpawner on and passes the request along. selectSpawner carries over between attempts,
 * which keeps one spawner from getting two turns running when there are several.
 */
#include "game/enemies/ManagerSpawn.h"

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemies/Spawner.h"

namespace game {

void ManagerSpawn::Reflect(engine::TypeDecl& d) {
    d.Field("mySpawner", &ManagerSpawn::mySpawner);
    d.Field("stockSpawner", &ManagerSpawn::stockSpawner);
    d.Field("selectSpawner", &ManagerSpawn::selectSpawner);
    d.Field("MobLimit", &ManagerSpawn::MobLimit);
    d.Field("timerSpawn", &ManagerSpawn::timerSpawn);
    d.Field("timerSpawnSet", &ManagerSpawn::timerSpawnSet);
    d.Field("timerOut", &ManagerSpawn::timerOut);
    d.Field("timerOutSet", &ManagerSpawn::timerOutSet);
    d.Check(&ManagerSpawn::CheckData);
}

void ManagerSpawn::CheckData(const ManagerSpawn& m, engine::DataCheck& check) {
    check.Expect(!m.mySpawner.empty(), "mySpawner", "at least one spawner");
}

void ManagerSpawn::Start() {
    const int count = static_cast<int>(mySpawner.size());
    selectSpawner = engine::Random::Range(0, count);
    // Slots run parallel to mySpawner, so a missing spawner keeps a 0 instead of shifting the
    // others.
    stockSpawner.assign(mySpawner.size(), 0);
    for (std::size_t i = 0; i < mySpawner.size(); ++i)
        if (mySpawner[i]) stockSpawner[i] = mySpawner[i]->StockSize();
}

void ManagerSpawn::Update() {
    const float dt = engine::Time::deltaTime();
    // The pause freezes timerSpawn too. That was refilled before the limit check, so with
    // timerOutSet 5 and timerSpawnSet 2 the next attempt comes about 7 s after the refused one.
    if (timerOut > 0.0f) {
        timerOut -= dt;
        return;
    }
    if (timerSpawn <= 0.0f) return;
    timerSpawn -= dt;
    if (timerSpawn > 0.0f) return;
    timerSpawn = timerSpawnSet;
    const int population = static_cast<int>(engine::GameObject::FindGameObjectsWithTag("Enemy").size());
    if (population < MobLimit) SpawnNext();
    else timerOut = timerOutSet;
}

void ManagerSpawn::SpawnNext() {
    const int count = static_cast<int>(mySpawner.size());
    // With 4 spawners and selectSpawner at 2, steps 1 to 3 lead to 3, 0 and 1, never back to 2.
    const int step = engine::Random::Range(1, count);  // 1 when there is only one
    selectSpawner += step;
    if (selectSpawner >= count) selectSpawner -= count;
    const std::size_t chosen = static_cast<std::size_t>(selectSpawner);
    // A spawner removed from the stage (destroyed in play) is passed over.
    if (!mySpawner[chosen]) {
        // One flag shared by all managers: the warning is logged once, not once per manager.
        static bool told = false;
        if (!told) engine::Debug::LogWarning("ManagerSpawn on '" + gameObject().name() + "': a spawner it drives is gone; its turns are skipped");
        told = true;
        return;
    }
    mySpawner[chosen]->Spawn(engine::Random::Range(0, stockSpawner[chosen]));
}

} // namespace game
