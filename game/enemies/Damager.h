#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A trigger volume that hurts every damageable of another team that enters it for `power`,
// pushing it straight away from the volume's origin at `push` (no push for one standing exactly
// on it). It fires once per entry. The course's traps set a gentle push: at the full 50 m/s a
// cart's or a spike slab's knock, half of it forward, flew the hero clean over the finish.
class Damager : public engine::Behaviour {
public:
    engine::Handle<engine::Rigidbody> myBody;  // nothing reads it
    int myTeam = -1;
    float power = 5.0f;  // damage per entry
    float push = 50.0f;  // m/s the victim is thrown away from the volume

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
