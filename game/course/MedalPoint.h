#pragma once
#include "game/course/MedalCounter.h"

namespace game {

// The hit counter of a point medal: hits wear down its points; when they run out it refills
// them, pays Value once and retires. Without its Medal or MedalLazarus it disables itself before
// its first frame and ignores hits. A retired medal ignores hits until it revives.
class MedalPoint : public MedalCounter {
public:
    float points = 0.0f;                   // hit points left; filled from pointsmax before the first frame
    float pointsmax = 0.0f;                // hit points when full

    bool HasHealth() const override { return points > 0.0f; }
    // `amount` in hit points; the push is not used.
    void Hurt(float amount, const engine::Vector3& push) override;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
};

} // namespace game
