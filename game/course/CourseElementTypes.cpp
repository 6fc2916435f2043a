/*
 * Enters the course's event platforms, medals, ring emitter and moving hazards in the engine's
 * shared type registry, each under a text name spelled exactly like its class.
 */
#include "game/course/CourseElementTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/course/Checkpoint.h"
#include "game/course/Death.h"
#include "game/course/DropMobile.h"
#include "game/course/FallNet.h"
#include "game/course/Emitter.h"
#include "game/course/Frontline.h"
#include "game/course/LoopCart.h"
#include "game/course/Medal.h"
#include "game/course/MedalCombo.h"
#include "game/course/MedalCounter.h"
#include "game/course/MedalLazarus.h"
#include "game/course/MedalPoint.h"
#include "game/course/PassSigil.h"
#include "game/course/StageBorder.h"
#include "game/course/Teleport.h"
#include "game/course/Trampoline.h"
#include "game/course/Vine.h"

namespace game {

void RegisterCourseElementTypes() {
    // Bound by reference, so the entries land in the registry itself.
    auto& types = engine::TypeRegistry::Get();
    types.Add<Vine>("Vine");
    types.Add<Death>("Death");
    types.Add<FallNet>("FallNet");
    types.Add<Frontline>("Frontline");
    types.Add<Teleport>("Teleport");
    types.Add<Trampoline>("Trampoline");
    types.Add<Medal>("Medal");
    types.Add<MedalLazarus>("MedalLazarus");
    // Goes in through AddAbstract, the call for a class that has no instances of its own; the
    // other types here are concrete.
    types.AddAbstract<MedalCounter>("MedalCounter");
    types.Add<MedalCombo>("MedalCombo");
    types.Add<MedalPoint>("MedalPoint");
    types.Add<Emitter>("Emitter");
    // An Emitter's ring template carries this beside an Orb, which RegisterCourseTypes adds, so
    // working rings need both functions.
    types.Add<DropMobile>("DropMobile");
    types.Add<PassSigil>("PassSigil");
    types.Add<StageBorder>("StageBorder");
    types.Add<LoopCart>("LoopCart");
    types.Add<Checkpoint>("Checkpoint");
}

} // namespace game
