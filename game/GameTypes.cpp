/*
 * Fills the engine's shared type registry with the game's components: four are added directly, the
 * others by the registration function of each game area. A new area needs its function called
 * here, or its types stay unknown to the registry.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/core/GameEvent.h"
#include "game/core/Macros.h"
#include "game/course/CourseElementTypes.h"
#include "game/course/CourseTypes.h"
#include "game/course/DecorationTypes.h"
#include "game/enemies/EnemyTypes.h"
#include "game/enemies/TurretTypes.h"
#include "game/kingdom/KingdomTypes.h"
#include "game/pilot/PilotTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/player/RigTypes.h"
#include "game/player/WeaponTypes.h"
#include "game/services/ManagerAudio.h"
#include "game/services/SFXPlay.h"
#include "game/services/ServiceTypes.h"
#include "game/stage/StageTypes.h"

namespace game {

void RegisterGameTypes() {
    auto& types = engine::TypeRegistry::Get();
    // The string is the registered name and is independent of the C++ name, so renaming a class
    // leaves it alone, while changing the string breaks data that uses it.
    types.Add<GameEvent>("GameEvent");
    types.Add<Macros>("Macros");
    types.Add<ManagerAudio>("ManagerAudio");
    types.Add<SFXPlay>("SFXPlay");
    RegisterServiceTypes();
    RegisterStageTypes();
    RegisterKingdomTypes();
    RegisterPlayerTypes();
    RegisterWeaponTypes();
    RegisterEnemyTypes();
    RegisterTurretTypes();
    RegisterCourseTypes();
    RegisterCourseElementTypes();
    RegisterRigTypes();
    RegisterDecorationTypes();
    RegisterPilotTypes();
}

} // namespace game
