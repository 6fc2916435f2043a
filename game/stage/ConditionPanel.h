#pragma once
#include "engine/animation/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

// A banner cloned by the HUD. Its own animator plays it in, calls TimerSet when it stands, and,
// once the hold is over and "End" is set, plays it out and calls EndMe.
class ConditionPanel : public engine::Behaviour {
public:
    engine::Handle<engine::Text> text;  // the banner's text
    float timer = 0.0f;                 // hold countdown, seconds; idle while not above 0
    float timerCD = 0.0f;               // reload of timer

    // Puts it on its anchor; type 0 reads "Pass through the Gate", others keep the template's text.
    void SetMe(int type);
    // The banner stands: the hold begins.
    void TimerSet();
    // Destroys the banner's object.
    void EndMe();

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Animator> myAnimator;  // on the same object; without one, the hold's end removes it
};

} // namespace game
