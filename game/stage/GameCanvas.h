#pragma once
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {

// The screen HUD of a stage (tagged "GameCanvas"): the back-to-kingdom button, the six power-up
// icons with their cooldown overlays, and the panels, banners and messages it clones onto the
// screen. The hero drives the icons and the button; the stage manager asks for the panels.
//
// Icon slots: 0 sword multiplier, 1 wand multiplier, 2 speed, 3 regeneration, 4 shadow veil,
// 5 aegis. A file whose HUD has fewer than six icons, or an icon without a PowerIcon, is refused;
// a template that lacks its piece's component is shown as it stands, with one log line.
class GameCanvas : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> ButtonBack;               // the back-to-kingdom button
    std::vector<engine::Handle<engine::GameObject>> powIcon;     // icons by slot, each with a PowerIcon
    engine::Handle<engine::GameObject> winpanel;                 // template with a WinPanel
    engine::Handle<engine::GameObject> conditionpanel;           // template with a ConditionPanel
    engine::Handle<engine::GameObject> message;                  // template with a TextMessage
    // The pulsing finger over the lane that says "touch to run": shown with the back button at
    // each spawn, gone with it at the first touch. May be empty.
    engine::Handle<engine::GameObject> touchPrompt;

    static constexpr int IconCount = 6;

    // The end-of-stage panel: a win keeps its score tally, a loss removes it before it runs.
    void ShowPanel(bool win);
    // A banner; type 0 reads "Pass through the Gate", others keep the template's text.
    void ShowCondition(int type);
    void ShowMessage(const std::string& text);
    // Loads the kingdom (build index 0), not awaited. The back button calls it by OpButtonGBTK
    // (the autopilot looks for it).
    void ButtonGBTK();
    static constexpr const char* OpButtonGBTK = "ButtonGBTK";
    // The back button (and the touch prompt with it) on or off.
    void SetButtonGBTK(bool on);
    // Shows or hides the icon in `num` (0-5) with a full overlay. Another slot is logged and
    // skipped.
    void UpdateIcon(int num, bool show);
    // The overlay of slot `num` at `percent` (0..1) of its full height.
    void UpdateIconCD(int num, float percent);
    // The run has started: the back button and the touch prompt go.
    void OnPlayerStart();

    static void Reflect(engine::TypeDecl& d);
    void Start() override;

    static void CheckData(const GameCanvas& c, engine::DataCheck& check);

private:
    bool HasSlot(int num, const char* caller) const;
};

} // namespace game
