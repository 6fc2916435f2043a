/*
 * Enters the gates, finish targets, orbs and their spawner in the same registry that
 * RegisterCourseElementTypes fills, again under names equal to the class names.
 */
#include "game/course/CourseTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/course/Essense.h"
#include "game/course/Finish.h"
#include "game/course/FinishBullseye.h"
#include "game/course/FinishPillar.h"
#include "game/course/GateHerald.h"
#include "game/course/LightRune.h"
#include "game/course/MultiPlatform.h"
#include "game/course/Orb.h"
#include "game/course/SpawnerPowerUps.h"

namespace game {

void RegisterCourseTypes() {
    auto& types = engine::TypeRegistry::Get();
    types.Add<MultiPlatform>("MultiPlatform");
    types.Add<GateHerald>("GateHerald");
    // Its Reflect also declares Finale as a named operation, which sets the score multiplier and
    // ends the stage.
    types.Add<Finish>("Finish");
    types.Add<FinishBullseye>("FinishBullseye");
    types.Add<FinishPillar>("FinishPillar");
    types.Add<Orb>("Orb");
    types.Add<Essense>("Essense");
    types.Add<SpawnerPowerUps>("SpawnerPowerUps");
    types.Add<LightRune>("LightRune");
}

} // namespace game
