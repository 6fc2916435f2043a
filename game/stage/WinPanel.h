#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// The end-of-stage panel, cloned by the HUD: the victory or defeat picture and content, and for a
// win the score tally.
class WinPanel : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> textScore;  // the score tally (a TextScore), a child
    engine::Handle<engine::GameObject> imageWin;   // shown for a win
    engine::Handle<engine::GameObject> imageLose;  // shown for a loss
    engine::Handle<engine::GameObject> packWin;    // more victory content
    engine::Handle<engine::GameObject> packLose;   // more defeat content

    // Puts the panel on its anchor and shows one side. A loss destroys the tally in this frame,
    // before its first frame, so a lost stage adds no bounty.
    void SetText(bool win);

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
