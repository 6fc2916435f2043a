/*
 * Passes one fixed multiplier to the Finish on the same object when a player is checked; Awake has
 * to find that Finish before Check can use it.
 */
#include "game/course/FinishPillar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/Finish.h"

namespace game {

void FinishPillar::Reflect(engine::TypeDecl& d) {
    d.Field("multi", &FinishPillar::multi);
    d.Field("theFinale", &FinishPillar::theFinale).Optional();
}

void FinishPillar::Awake() {
    theFinale = GetComponent<Finish>();
    if (!theFinale) engine::Destroy(this);
}

void FinishPillar::Check(Player& /*player*/) { theFinale->Finale(multi); }

} // namespace game
