/*
 * Answers game code's questions about touches, axes and the mouse button from the InputSystem of
 * the current world, which is looked up again on each call. Without a world or an input module,
 * counts, axes and positions are zero and buttons are up.
 */
#include "engine/input/Input.h"

#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

const InputSystem* Current() {
    return World::HasCurrent() ? InputSystem::Of(World::Current()) : nullptr;
}

} // namespace

int Input::touchCount() {
    const InputSystem* in = Current();
    return in ? static_cast<int>(in->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* in = Current();
    if (in && index >= 0 && index < static_cast<int>(in->touches().size())) return in->touches()[static_cast<std::size_t>(index)];
    Debug::LogError("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(touchCount()) +
                    " touches this frame; ask touchCount() first");
    // A fresh Touch says Began, which a caller would take for a new press, so the phase is set
    // explicitly.
    Touch none;
    none.phase = TouchPhase::Canceled;
    return none;
}

float Input::GetAxis(std::string_view name) {
    const InputSystem* in = Current();
    if (name == "Mouse X") return in ? in->axes().x : 0.0f;
    if (name == "Mouse Y") return in ? in->axes().y : 0.0f;
    // Lives as long as the process, so a wrong name asked for every frame is logged once, even
    // across worlds.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Debug::LogError("Input::GetAxis: no axis named '" + std::string(name) + "' (there are \"Mouse X\" and \"Mouse Y\")");
    return 0.0f;
}

bool Input::GetMouseButton(int button) {
    const InputSystem* in = Current();
    return button == 0 && in && in->buttonHeld();
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* in = Current();
    return button == 0 && in && in->buttonDown();
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* in = Current();
    return button == 0 && in && in->buttonUp();
}

Vector2 Input::mousePosition() {
    const InputSystem* in = Current();
    return in ? in->mousePosition() : Vector2::zero;
}

} // namespace engine
