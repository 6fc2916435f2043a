/*
 * Clones the two templates as children of this canvas. Popup writes its text into the clone and
 * lets go of it, while Timer returns a handle for the caller to drive. The templates are plain
 * objects, so both methods check that the clone carries the component they need.
 */
#include "game/stage/CanvasWorld.h"

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "game/stage/TextPop.h"
#include "game/stage/TextTimer.h"

namespace game {

void CanvasWorld::Reflect(engine::TypeDecl& d) {
    d.Field("myPopup", &CanvasWorld::myPopup);
    d.Field("myTimer", &CanvasWorld::myTimer);
    d.Operation("Popup", &CanvasWorld::Popup);
}

void CanvasWorld::Popup(const std::string& txt) {
    const engine::Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera) {
        static bool told = false;
        if (!told) engine::Debug::LogWarning("CanvasWorld: no main camera to show pop-ups in front of; '" + txt + "' and later ones are not shown");
        told = true;
        return;
    }
    const engine::Transform& view = camera->transform();
    // The place is fixed at cloning and does not follow the camera: from (0, 2, 0) looking along
    // (0, 0, 1) it is (0, 2, 5).
    engine::GameObject& pop = engine::Instantiate(*myPopup, view.position() + view.forward() * 5.0f, engine::Quaternion::identity, &transform());
    if (auto text = pop.GetComponent<TextPop>()) text->TextSet(txt);
    else engine::Debug::LogError("CanvasWorld: the pop-up template '" + pop.name() + "' carries no TextPop; '" + txt + "' stays");
}

engine::Handle<TextTimer> CanvasWorld::Timer(const engine::Vector3& pos) {
    engine::GameObject& label = engine::Instantiate(*myTimer, pos, engine::Quaternion::identity, &transform());
    auto timer = label.GetComponent<TextTimer>();
    if (!timer) {
        // The caller could never remove it.
        engine::Debug::LogError("CanvasWorld: the countdown template '" + label.name() + "' carries no TextTimer; no label is shown");
        engine::Destroy(&label);
    }
    // Empty when the template carries no TextTimer, so callers must check the handle before using
    // it.
    return timer;
}

} // namespace game
