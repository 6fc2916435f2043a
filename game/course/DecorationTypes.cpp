/*
 * Adds the scenery behaviours and placement tools to the shared type registry, one Add per class.
 * The work is done only when the function is called, not by static initialisers, so it has to run
 * before anything looks these types up by name.
 */
#include "game/course/DecorationTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/course/AnglerLook.h"
#include "game/course/BallRoll.h"
#include "game/course/CharacterGravity.h"
#include "game/course/CloudMotion.h"
#include "game/course/CubeRotation.h"
#include "game/course/FaceCamera.h"
#include "game/course/LabBall.h"
#include "game/course/MeshDisable.h"
#include "game/course/SnapInPos.h"
#include "game/course/SnapToPosition.h"
#include "game/course/StickToBlock.h"

namespace game {

void RegisterDecorationTypes() {
    auto& types = engine::TypeRegistry::Get();
    // Each class here appears in no other registration list of the course folder, so a type moved
    // between lists must leave the old one.
    types.Add<CloudMotion>("CloudMotion");
    types.Add<CubeRotation>("CubeRotation");
    types.Add<BallRoll>("BallRoll");
    types.Add<LabBall>("LabBall");
    types.Add<SnapInPos>("SnapInPos");
    types.Add<AnglerLook>("AnglerLook");
    types.Add<FaceCamera>("FaceCamera");
    types.Add<CharacterGravity>("CharacterGravity");
    types.Add<MeshDisable>("MeshDisable");
    types.Add<StickToBlock>("StickToBlock");
    types.Add<SnapToPosition>("SnapToPosition");
}

} // namespace game
