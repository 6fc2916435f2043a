/*
 * Runs a banner's hold time and its removal. TimerSet loads the countdown, Update runs it down,
 * and its end either raises "End" on the animator or removes the object directly.
 */
#include "game/stage/ConditionPanel.h"

#include "engine/animation/DrivenParameters.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ConditionPanel::Reflect(engine::TypeDecl& d) {
    d.Field("text", &ConditionPanel::text);
    d.Field("timer", &ConditionPanel::timer);
    d.Field("timerCD", &ConditionPanel::timerCD);
    d.Operation("SetMe", &ConditionPanel::SetMe);
    d.Operation("TimerSet", &ConditionPanel::TimerSet);
    d.Operation("EndMe", &ConditionPanel::EndMe);
    engine::DrivesOwnAnimator<ConditionPanel>(d, {{"End", engine::AnimatorController::ParamType::Bool}});
}

void ConditionPanel::Awake() { myAnimator = GetComponent<engine::Animator>(); }

void ConditionPanel::SetMe(int type) {
    // Clears any offset from the anchor that the clone brought along from its template.
    if (auto rect = GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0.0f, 0.0f};
    if (type == 0) text->text = "Pass through the Gate";
}

void ConditionPanel::TimerSet() { timer = timerCD; }

void ConditionPanel::EndMe() { engine::Destroy(&gameObject()); }

void ConditionPanel::Update() {
    // Idle before TimerSet and again once the hold has run out, so each hold triggers its end
    // once. A timerCD of 0 or less starts no hold.
    if (!(timer > 0.0f)) return;
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) return;
    // The closing animation calls EndMe; a banner without an animator has none to wait for.
    if (myAnimator) myAnimator->SetBool("End", true);
    else EndMe();
}

} // namespace game
