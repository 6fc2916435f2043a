#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Text;
}

namespace game {

// The win card's line on what the bounty will buy: the tiers the pending bounty raises at the
// next kingdom visit, from the tier and fill the store holds, and the castle pieces they bring
// (one every ten tiers, while the castle has pieces left to raise). Kept current each frame, so
// it reads the bounty the score tally has committed.
class BountyForecast : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;  // the line
    int castlePieces = 13;              // the castle's pieces: past them tiers bring no more

    // The tiers `bounty` raises from `tier` with `fill` toward the next, each tier costing
    // Macros::GetScoreLevel of the one it reaches; `leftOver` the fill after the last.
    static int TiersBought(int tier, int fill, int bounty, int& leftOver);
    // The line for those numbers.
    std::string Line(int tier, int fill, int bounty) const;

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
