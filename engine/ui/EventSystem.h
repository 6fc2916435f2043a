#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The scene's event system: pointer events go from the frame's touches to the topmost raycast
// target of the screen canvases under each one (see EventHandlers.h for the order). One per
// scene; the static face answers for the current world, from the input phase of this frame.
class EventSystem : public Behaviour {
public:
    int dragThreshold = 10;  // screen pixels a press must move before it becomes a drag

    // The first enabled event system of the current world; null when none.
    static Handle<EventSystem> current();
    // Every enabled event system of the current world, in the order they were enabled (a scene
    // that finds more than one may destroy the extras).
    static std::vector<Handle<EventSystem>> All();
    // Whether the touch with this finger id (-1: the mouse, which is touch 0) is over a raycast
    // target of a screen canvas this frame. False for a finger that is not down.
    static bool IsPointerOverGameObject(int pointerId = -1);
    // The raycast targets under a screen position (pixels), topmost first.
    static std::vector<Handle<GameObject>> RaycastAll(const Vector2& screenPosition);
    // The same for many positions at once (a scan of the screen), each list as RaycastAll gives
    // it: the interface is laid out once for all of them.
    static std::vector<std::vector<Handle<GameObject>>> RaycastAll(const std::vector<Vector2>& screenPositions);

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
