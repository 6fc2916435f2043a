#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A trigger volume that hurts every damageable of another team that enters it for `power`,
// pushing it straight away from the volume's origin at 50 m/s (no push for one standing exactly
// on it). It fires once per entry.
class Damager : public engine::Behaviour {
public:
    engine::Handle<engine::Rigidbody> myBody;  // nothing reads it
    int myTeam = -1;
    float power = 5.0f;  // damage per entry

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
