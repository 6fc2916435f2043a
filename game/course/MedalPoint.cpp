/*
 * Wears a pool of points down by the amount of each hit and, once it is used up, pays the medal at
 * multiplier 1 and retires it.
 */
#include "game/course/MedalPoint.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/Medal.h"
#include "game/course/MedalLazarus.h"

namespace game {

void MedalPoint::Reflect(engine::TypeDecl& d) {
    d.Field("body", &MedalPoint::body).Optional();
    d.Field("vessel", &MedalPoint::vessel).Optional();
    d.Field("points", &MedalPoint::points);
    d.Field("pointsmax", &MedalPoint::pointsmax);
}

void MedalPoint::Start() {
    body = GetComponent<Medal>();
    vessel = GetComponent<MedalLazarus>();
    points = pointsmax;
    if (!body || !vessel) SetEnabled(false);
}

int MedalPoint::Team() const { return body ? body->myTeam : 0; }

void MedalPoint::Hurt(float amount, const engine::Vector3&) {
    if (!body || !vessel || vessel->Retired()) return;
    points -= amount;
    if (points > 0.0f) return;
    // Damage beyond zero is dropped: with a maximum of 50, two hits of 30 reach -10 and the pool
    // returns to 50, ready for a revival.
    points = pointsmax;
    body->RewardPlayer(1.0f);
    vessel->FreeUp();
}

} // namespace game
