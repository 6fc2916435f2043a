/*
 * Shared base of the hit counters: a derived Start calls FindParts, its Hurt asks Counting before
 * scoring, and Pay closes the round.
 */
#include "game/course/MedalCounter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/Medal.h"
#include "game/course/MedalLazarus.h"

namespace game {

void MedalCounter::Reflect(engine::TypeDecl& d) {
    d.Field("body", &MedalCounter::body).Optional();
    d.Field("vessel", &MedalCounter::vessel).Optional();
}

int MedalCounter::Team() const { return body ? body->myTeam : 0; }

bool MedalCounter::FindParts() {
    body = GetComponent<Medal>();
    vessel = GetComponent<MedalLazarus>();
    return body && vessel;
}

bool MedalCounter::Counting() const { return body && vessel && !vessel->Retired(); }

// Uses both parts without a check, so call it only once FindParts has succeeded.
void MedalCounter::Pay(float multi) {
    body->RewardPlayer(multi);
    vessel->FreeUp();
}

} // namespace game
