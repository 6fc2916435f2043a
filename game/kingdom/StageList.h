#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Fills the level selector with one stage button per stage of the build list, so a stage added to
// the project shows up without touching the kingdom. `myButton` is the button of stage 1 as the
// scene lays it out (its onClick calls ButtonStage with 1); at creation it is copied for stages 2
// and up, each `step` further on, its label and ButtonStage argument set to its own index, and
// `myContent` grows to hold them all.
class StageList : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> myButton;      // stage 1's button; its first Text is the label
    engine::Handle<engine::RectTransform> myContent;  // the list's content, grown by `step` per copy
    engine::Vector2 step{0.0f, -200.0f};              // canvas units from one button to the next
    std::string labelFormat = "Stage {0}";            // the label; {0} is the build index
    std::vector<std::string> names;                   // names under the labels by build index (entry 0: stage 1); optional

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;

private:
    void Label(engine::GameObject& button, int index) const;
};

} // namespace game
