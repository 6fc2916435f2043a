#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace game {

// Drifts its direct children by direction * speed every frame (a step per frame, not scaled by
// time); a child farther than range from this object is set back by direction * range * 1.9, so
// with a unit direction the children cycle through the area without end.
class CloudMotion : public engine::Behaviour {
public:
    engine::Vector3 direction;  // drift direction, world space
    float speed = 0.0f;         // drift per frame, in multiples of direction
    float range = 0.0f;         // metres from this object at which a child wraps round

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
