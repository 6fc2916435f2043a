/*
 * Rewrites this point's height from the target's each frame, and holds still after one warning
 * when the target is gone.
 */
#include "game/player/LookPoint.h"

#include "engine/core/Debug.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void LookPoint::Reflect(engine::TypeDecl& d) {
    d.Field("targetPosition", &LookPoint::targetPosition);
    d.Field("myRange", &LookPoint::myRange);
    d.Field("myFloor", &LookPoint::myFloor);
    d.Field("myScale", &LookPoint::myScale);
    d.Check("myRange", +[](const LookPoint& p) -> std::string {
        return p.myRange != 0.0f ? "" : "a range other than 0 (the height is divided by it)";
    });
}

void LookPoint::Update() {
    if (!targetPosition) {
        // The flag is never cleared, so a second loss is not reported.
        if (!toldGone_)
            engine::Debug::LogWarning("LookPoint on '" + gameObject().name() + "': its targetPosition has gone; it stays where it is");
        toldGone_ = true;
        return;
    }
    engine::Vector3 p = transform().position();
    // With the default values a target at 11 gives 10 + 1 / 5 * 30 = 16.
    p.y = myFloor + (targetPosition->position().y - myFloor) / myRange * myScale;
    transform().SetPosition(p);
}

} // namespace game
