/*
 * Moves the child transforms in world space, measuring each against this object's position, read
 * once before the loop.
 */
#include "game/course/CloudMotion.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void CloudMotion::Reflect(engine::TypeDecl& d) {
    d.Field("direction", &CloudMotion::direction);
    d.Field("speed", &CloudMotion::speed);
    d.Field("range", &CloudMotion::range);
}

void CloudMotion::Update() {
    const engine::Vector3 centre = transform().position();
    for (engine::Transform* child : transform().children()) {
        child->SetPosition(child->position() + direction * speed);
        // With range 100 and a unit direction, a child just past 100 goes back 190, to about -90:
        // inside the range again, so it does not wrap on the next frame.
        if (engine::Vector3::Distance(child->position(), centre) > range) child->SetPosition(child->position() - direction * range * 1.9f);
    }
}

} // namespace game
