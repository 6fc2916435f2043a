/*
 * Adds the brawler, jump pad, spawner and power enemy classes to the engine's shared type registry
 * in one call. Turrets, path runners and Damager are not among them.
 */
#include "game/enemies/EnemyTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/enemies/AnimatorTools.h"
#include "game/enemies/Brawler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHitbox.h"
#include "game/enemies/JumpBox.h"
#include "game/enemies/JumpObject.h"
#include "game/enemies/ManagerSpawn.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/Stickman.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieAnimator.h"

namespace game {

void RegisterEnemyTypes() {
    auto& types = engine::TypeRegistry::Get();
    // The strings are separate from the C++ names: renaming a class leaves its registered name as
    // it was. Brawler alone is entered as abstract.
    types.AddAbstract<Brawler>("Brawler");
    types.Add<Stickman>("Stickman");
    types.Add<Zombie>("Zombie");
    types.Add<AnimatorTools>("AnimatorTools");
    types.Add<ZombieAnimator>("ZombieAnimator");
    types.Add<JumpObject>("JumpObject");
    types.Add<JumpBox>("JumpBox");
    types.Add<Spawner>("Spawner");
    types.Add<ManagerSpawn>("ManagerSpawn");
    types.Add<Enemy>("Enemy");
    types.Add<EnemyHitbox>("EnemyHitbox");
}

} // namespace game
