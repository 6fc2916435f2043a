#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace game {

// The flash where a ring shot bursts: grows from its template's size by `growth` times over
// `lifetime` seconds, then removes itself.
class RingBurst : public engine::Behaviour {
public:
    float lifetime = 0.25f;  // s
    float growth = 2.5f;     // final size over starting size

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

private:
    engine::Vector3 startScale_;
    float age_ = 0.0f;
};

} // namespace game
