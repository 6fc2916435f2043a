/*
 * Works in a single step: the hit that empties the points also pays.
 */
#include "game/course/MedalPoint.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void MedalPoint::Reflect(engine::TypeDecl& d) {
    d.Field("points", &MedalPoint::points);
    d.Field("pointsmax", &MedalPoint::pointsmax);
}

void MedalPoint::Start() {
    points = pointsmax;
    if (!FindParts()) SetEnabled(false);
}

void MedalPoint::Hurt(float amount, const engine::Vector3&) {
    if (!Counting()) return;
    points -= amount;
    if (points > 0.0f) return;
    // Any overshoot is dropped: with 50 points, two hits of 30 reach -10, then refill to 50.
    points = pointsmax;
    Pay(1.0f);
}

} // namespace game
