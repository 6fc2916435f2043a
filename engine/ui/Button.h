#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// A tappable element: a press tints its graphic, and a release over it (a tap, not the end of a
// drag) calls its onClick operations in order, then the listeners code added. Needs a raycast
// target on its object or below it to be hit. In data:
//   "onClick": [{"target": "Manager", "operation": "ButtonStage", "argument": 2}]
class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    std::vector<OperationCall> onClick;
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // tinted by the states below; optional: the object's own graphic
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Code's own reaction to a click, after the data's operations.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // What a click does, for tests and scripts: the same as a tap on an interactable button.
    void Press();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;
    void LateUpdate() override;
    static void Reflect(TypeDecl& d);

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

} // namespace engine
