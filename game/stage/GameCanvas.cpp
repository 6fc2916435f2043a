/*
 * Shows the stage's HUD pieces: panels, banners and messages are cloned from templates under this
 * canvas, while the power-up icons and the back button already exist and are only switched or
 * updated. Each Show method clones first and then looks for the component that fills the clone in.
 * The icon methods pass through HasSlot before they touch the list, and the player-start event
 * hides the back button.
 */
#include "game/stage/GameCanvas.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameEvent.h"
#include "game/stage/ConditionPanel.h"
#include "game/stage/PowerIcon.h"
#include "game/stage/TextMessage.h"
#include "game/stage/WinPanel.h"

namespace game {

namespace {

// Finds the component that a fresh clone is expected to carry. When it is missing, the error is
// logged and null comes back, so callers must test the result; the clone itself stays on screen.
template <class T>
T* Piece(engine::GameObject& clone, const char* type) {
    if (auto piece = clone.GetComponent<T>()) return piece.Get();
    engine::Debug::LogError("GameCanvas: the template '" + clone.name() + "' carries no " + type + "; it is shown as it stands");
    return nullptr;
}

} // namespace

void GameCanvas::Reflect(engine::TypeDecl& d) {
    d.Field("ButtonBack", &GameCanvas::ButtonBack);
    d.Field("powIcon", &GameCanvas::powIcon);
    d.Field("winpanel", &GameCanvas::winpanel);
    d.Field("conditionpanel", &GameCanvas::conditionpanel);
    d.Field("message", &GameCanvas::message);
    d.Field("touchPrompt", &GameCanvas::touchPrompt).Optional();
    d.Operation("ShowPanel", &GameCanvas::ShowPanel);
    d.Operation("ShowCondition", &GameCanvas::ShowCondition);
    d.Operation("ShowMessage", &GameCanvas::ShowMessage);
    d.Operation(OpButtonGBTK, &GameCanvas::ButtonGBTK);
    d.Operation("SetButtonGBTK", &GameCanvas::SetButtonGBTK);
    d.Operation("OnPlayerStart", &GameCanvas::OnPlayerStart);
    d.Check(&GameCanvas::CheckData);
}

// The hero addresses six slots without asking how many there are.
void GameCanvas::CheckData(const GameCanvas& c, engine::DataCheck& check) {
    // More icons than IconCount pass this check; only a shorter list is reported.
    check.Expect(c.powIcon.size() >= IconCount, "powIcon",
                 "a list of " + std::to_string(IconCount) + " icons, one per power-up slot, not " + std::to_string(c.powIcon.size()));
    for (std::size_t i = 0; i < c.powIcon.size(); ++i)
        if (c.powIcon[i])  // an icon from a template is resolved later, and checked as it is used
            check.ExpectAt(bool(c.powIcon[i]->GetComponent<PowerIcon>()), "powIcon", i, "an icon carrying a PowerIcon");
}

void GameCanvas::Start() {
    // Without a current GameEvent nothing is subscribed, and the back button then changes only
    // through direct calls to SetButtonGBTK.
    if (GameEvent::current) GameEvent::current->OnPlayerStart.Subscribe(engine::Action::Of<&GameCanvas::OnPlayerStart>(this));
}

void GameCanvas::ShowPanel(bool win) {
    // The clone becomes a child of this canvas, so it is laid out and drawn as part of the HUD.
    engine::GameObject& panel = engine::Instantiate(*winpanel, &transform());
    if (auto* p = Piece<WinPanel>(panel, "WinPanel")) p->SetText(win);
}

void GameCanvas::ShowCondition(int type) {
    engine::GameObject& banner = engine::Instantiate(*conditionpanel, &transform());
    if (auto* p = Piece<ConditionPanel>(banner, "ConditionPanel")) p->SetMe(type);
}

void GameCanvas::ShowMessage(const std::string& text) {
    engine::GameObject& shown = engine::Instantiate(*message, &transform());
    if (auto* p = Piece<TextMessage>(shown, "TextMessage")) p->SetText(text);
}

// Loads the scene at build index 0, so the order of the scene list decides where the button leads.
void GameCanvas::ButtonGBTK() { engine::SceneManager::LoadSceneAsync(0); }

void GameCanvas::SetButtonGBTK(bool on) {
    ButtonBack->SetActive(on);
    // The prompt is an optional field, so a canvas without one is valid; ButtonBack has no such
    // test and must be set.
    if (touchPrompt) touchPrompt->SetActive(on);
}

// Switches a slot's icon on or off and puts its cooldown display back to 1 in both cases, so an
// icon shown again does not start from the share left by its last use.
void GameCanvas::UpdateIcon(int num, bool show) {
    if (!HasSlot(num, "UpdateIcon")) return;
    const engine::Handle<engine::GameObject>& icon = powIcon[static_cast<std::size_t>(num)];
    icon->SetActive(show);
    if (auto cd = icon->GetComponent<PowerIcon>()) cd->UpdateCD(1.0f);
}

// Changes only the cooldown display; whether the icon is visible stays as UpdateIcon left it. An
// icon without a PowerIcon is passed over silently.
void GameCanvas::UpdateIconCD(int num, float percent) {
    if (!HasSlot(num, "UpdateIconCD")) return;
    if (auto cd = powIcon[static_cast<std::size_t>(num)]->GetComponent<PowerIcon>()) cd->UpdateCD(percent);
}

void GameCanvas::OnPlayerStart() { SetButtonGBTK(false); }

// Guards every access to powIcon by slot number. The caller's name goes into the error, so the log
// tells which update was skipped.
bool GameCanvas::HasSlot(int num, const char* caller) const {
    // The order matters: the range is tested before the cast and the indexing, since -1 cast to
    // size_t would be a huge index. With six icons, 0 to 5 pass if their handle is set, and 6 is
    // refused.
    if (num >= 0 && num < static_cast<int>(powIcon.size()) && powIcon[static_cast<std::size_t>(num)]) return true;
    engine::Debug::LogError(std::string("GameCanvas::") + caller + ": no icon in slot " + std::to_string(num) + " (slots 0 to " +
                            std::to_string(powIcon.size()) + " - 1); skipped");
    return false;
}

} // namespace game
