/*
 * Pairs each kingdom component class with the text name it is registered under, all through the
 * one shared registry.
 */
#include "game/kingdom/KingdomTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/kingdom/Castle.h"
#include "game/kingdom/CastleCamera.h"
#include "game/kingdom/CastleSite.h"
#include "game/kingdom/CastlePiece.h"
#include "game/kingdom/DoubleScroll.h"
#include "game/kingdom/EvaluateBounty.h"
#include "game/kingdom/ManagerKingdom.h"
#include "game/kingdom/SoundToggle.h"
#include "game/kingdom/StageList.h"

namespace game {

void RegisterKingdomTypes() {
    auto& types = engine::TypeRegistry::Get();
    // The name is a separate string that matches the class name here; renaming a class in C++
    // leaves its registered name unchanged until the string is edited too.
    types.Add<ManagerKingdom>("ManagerKingdom");
    types.Add<Castle>("Castle");
    types.Add<CastleSite>("CastleSite");
    types.Add<CastlePiece>("CastlePiece");
    types.Add<CastleCamera>("CastleCamera");
    types.Add<DoubleScroll>("DoubleScroll");
    types.Add<StageList>("StageList");
    types.Add<SoundToggle>("SoundToggle");
    types.Add<EvaluateBounty>("EvaluateBounty");
}

} // namespace game
