#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/GameState.h"

namespace game {

// The kingdom's castle: one more piece shows for every ten tiers. The pieces are the children of
// `Parts`, in their order; pieces are only ever shown, never hidden again.
class Castle : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> Parts;  // its children, in order, are the pieces

    // Every ten tiers raise one more piece of the castle and the next title.
    static constexpr int TiersPerPiece = 10;
    // The pieces (and the title) `tier` has earned: tier × 0.1 in single precision, floored; a
    // tier below 0 (only from an edited store) has earned none.
    static int Band(int tier);

    // Shows the first floor(Tier / 10) pieces (all of them past the last), leaving those beyond
    // as the scene made them. Called before the castle's first frame and at every tier-up.
    void UpdateCastle();
    // True once the castle has shown what the saved tier had earned: pieces shown from then on are
    // new this visit and arrive with their motion and sound (CastlePiece).
    bool settled() const { return settled_; }

    // For the run report: the pieces the last castle updated shows.
    static constexpr StateView<&KingdomCounts::piecesShown> piecesShown{};

    static void Reflect(engine::TypeDecl& d);
    void Start() override;

private:
    bool settled_ = false;
};

} // namespace game
