/*
 * Builds the stage buttons once, in Awake, from the number of scenes in the build. The button
 * placed in the scene serves index 1, and a clone under the same parent serves each later index,
 * with its click argument rewritten. Label fills in the texts of both, and the content is enlarged
 * at the end.
 */
#include "game/kingdom/StageList.h"

#include <cstdlib>

#include "engine/math/TextFormat.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/kingdom/ManagerKingdom.h"

namespace game {

void StageList::Reflect(engine::TypeDecl& d) {
    d.Field("myButton", &StageList::myButton);
    d.Field("myContent", &StageList::myContent);
    d.Field("step", &StageList::step);
    d.Field("labelFormat", &StageList::labelFormat);
    d.Field("names", &StageList::names);
}

void StageList::Awake() {
    Label(*myButton, 1);
    const engine::Handle<engine::RectTransform> first = myButton->GetComponent<engine::RectTransform>();
    for (int index = 2; index < engine::SceneManager::SceneCount(); ++index) {
        engine::GameObject& copy = engine::Instantiate(*myButton, myButton->transform().parent());
        copy.SetName("Stage " + std::to_string(index));
        // Measured from the first button, not the previous copy: with the default step, index 3
        // sits at its y - 400.
        if (const auto rect = copy.GetComponent<engine::RectTransform>(); rect && first)
            rect->anchoredPosition = first->anchoredPosition + step * static_cast<float>(index - 1);
        for (const auto& button : copy.GetComponents<engine::Button>())
            for (engine::OperationCall& call : button->onClick)
                if (call.operation == ManagerKingdom::OpButtonStage) call.argument = index;
        Label(copy, index);
    }
    const int extra = engine::SceneManager::SceneCount() - 2;
    // A downward step is negative but the content must grow, hence the absolute values: 4 scenes
    // give 2 extra buttons and 400 units of height.
    if (extra > 0) myContent->sizeDelta += engine::Vector2(std::abs(step.x), std::abs(step.y)) * static_cast<float>(extra);
}

void StageList::Label(engine::GameObject& button, int index) const {
    const auto texts = button.GetComponentsInChildren<engine::Text>(true);
    if (!texts.empty()) texts[0]->text = engine::FormatText(labelFormat, index);
    // Index 1 reads names[0].
    const std::size_t name = static_cast<std::size_t>(index - 1);
    if (texts.size() > 1 && name < names.size()) texts[1]->text = names[name];
}

} // namespace game
