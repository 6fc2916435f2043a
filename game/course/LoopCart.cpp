/*
 * Moves a body toward an end point at a pace independent of frame rate, and returns it to the
 * start once the distance left fits in one step.
 */
#include "game/course/LoopCart.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void LoopCart::Reflect(engine::TypeDecl& d) {
    d.Field("posStart", &LoopCart::posStart);
    d.Field("posEnd", &LoopCart::posEnd);
    d.Field("myBody", &LoopCart::myBody);
    d.Field("speed", &LoopCart::speed);
}

void LoopCart::Update() {
    const float step = speed * engine::Time::deltaTime();
    const engine::Vector3 here = transform().position();
    const engine::Vector3 end = posEnd->position();
    // At speed 5 and a 0.02 s frame, 0.1 m or less restarts the run. Being exactly on the end is
    // caught here too, so no zero vector gets normalized below.
    if (engine::Vector3::Distance(here, end) <= step) {
        transform().SetPosition(posStart->position());
        return;
    }
    myBody->MovePosition(here + (end - here).Normalized() * step);
}

} // namespace game
