/*
 * Reads the power from the owning orb on each call, so a later change to the orb shows at once.
 */
#include "game/course/Essense.h"

#include "engine/scene/TypeRegistry.h"
#include "game/course/Orb.h"

namespace game {

void Essense::Reflect(engine::TypeDecl& d) {
    d.Field("Owner", &Essense::Owner);
    d.Operation("FreeUp", &Essense::FreeUp);
}

float Essense::GetEssense() const { return Owner ? Owner->essense : 0.0f; }

} // namespace game
