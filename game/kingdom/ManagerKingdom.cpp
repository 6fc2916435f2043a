/*
 * Backs the kingdom screen's buttons, which flip the interface, flip the level selector or load a
 * scene by number. VisibleUI carries the interface's state between presses, and Start applies its
 * initial value to myUI.
 */
#include "game/kingdom/ManagerKingdom.h"

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void ManagerKingdom::Reflect(engine::TypeDecl& d) {
    d.Field("myUI", &ManagerKingdom::myUI);
    d.Field("myLevelSelector", &ManagerKingdom::myLevelSelector);
    d.Field("VisibleUI", &ManagerKingdom::VisibleUI);
    d.Operation("ButtonSH", &ManagerKingdom::ButtonSH);
    d.Operation(OpButtonGOAA, &ManagerKingdom::ButtonGOAA);
    d.Operation(OpButtonStage, &ManagerKingdom::ButtonStage);
}

void ManagerKingdom::Start() {
    myUI->SetActive(VisibleUI);
}

void ManagerKingdom::ButtonSH() {
    VisibleUI = !VisibleUI;
    myUI->SetActive(VisibleUI);
}

void ManagerKingdom::ButtonGOAA() {
    // Reads the object's own state, so the toggle stays right even if other code has hidden the
    // selector.
    myLevelSelector->SetActive(!myLevelSelector->activeSelf());
}

void ManagerKingdom::ButtonStage(int num) {
    engine::Debug::Log("button pressed");
    engine::Debug::Log("go to stage");
    engine::SceneManager::LoadSceneAsync(num);
}

} // namespace game
