#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IEventCheck.h"

namespace game {

class MultiPlatform;

// A line across the lane some way before a pair of choice gates: the hero running over it while
// the pair is still live brings up the HUD's gate banner ("Pass through the Gate"), so the banner
// comes when a choice is near, and only then.
class GateHerald : public engine::Behaviour, public IEventCheck {
public:
    engine::Handle<MultiPlatform> myGate;  // a gate of the pair announced: spent, nothing to say
    int banner = 0;                        // the banner's type (GameCanvas::ShowCondition)

    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
