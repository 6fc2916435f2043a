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
// (one every Macros::TiersPerPiece tiers, while the castle has pieces left to raise). Written
// again whenever those three change, so it reads the bounty the score tally has committed.
class BountyForecast : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;  // the line

    // The line for a bounty of `bounty` from `tier` with `fill` toward the next.
    static std::string Line(int tier, int fill, int bounty);

    static void Reflect(engine::TypeDecl& d);
    void Update() override;

private:
    struct Inputs {
        int tier = 0, fill = 0, bounty = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs shown_;        // what the line was written for
    bool written_ = false;
};

} // namespace game
