#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IEventCheck.h"

namespace game {

class Finish;

// A finish target of one fixed multiplier. Needs a Finish beside it: without one it removes
// itself at creation.
class FinishPillar : public engine::Behaviour, public IEventCheck {
public:
    float multi = 0.0f;                // the score multiplier it gives
    engine::Handle<Finish> theFinale;  // the Finish beside it, found at creation

    // Runs the finale with `multi` (no sound of its own).
    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
};

} // namespace game
