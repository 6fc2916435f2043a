#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// The kingdom screen's buttons: show or hide its interface, open or close the level selector,
// and go to a stage. Every operation is called by buttons of the scene.
class ManagerKingdom : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> myUI;             // the interface that can be hidden
    engine::Handle<engine::GameObject> myLevelSelector;  // the level selector panel
    bool VisibleUI = false;                              // whether myUI is shown

    // Shows or hides myUI (flips VisibleUI).
    void ButtonSH();
    // Opens the level selector if it is closed, closes it if it is open.
    void ButtonGOAA();
    // Loads the scene with build index `num` (1 and up are the stages), from the next frame.
    void ButtonStage(int num);

    // The names buttons call the operations by (the stage list and the autopilot look for them).
    static constexpr const char* OpButtonGOAA = "ButtonGOAA";
    static constexpr const char* OpButtonStage = "ButtonStage";

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
};

} // namespace game
