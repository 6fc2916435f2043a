#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/GameState.h"

namespace game {

// The kingdom's castle: one more piece shows for every ten tiers (Macros::Band). The pieces are
// the children of `Parts`, in their order, Macros::CastlePieces of them (a scene with another
// number is refused); pieces are only ever shown, never hidden again.
class Castle : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> Parts;  // its children, in order, are the pieces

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
