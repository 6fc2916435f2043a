#pragma once
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

class IDamageable;

// A trigger volume that hurts every damageable of another team that enters it for `power`,
// pushing it straight away from the volume's origin at `push` (no push for one standing exactly
// on it). It fires once per entry, and once in `rehit` seconds for the same victim: a hero thrown
// across a volume can leave and enter it again within a few frames, and three hurts at once
// knocked it out from full health. The course's traps set a gentle push: at the full 50 m/s a
// cart's or a spike slab's knock, half of it forward, flew the hero clean over the finish.
class Damager : public engine::Behaviour {
public:
    engine::Handle<engine::Rigidbody> myBody;  // nothing reads it
    int myTeam = -1;
    float power = 5.0f;  // damage per entry
    float push = 50.0f;  // m/s the victim is thrown away from the volume
    float rehit = 1.0f;  // seconds before the same victim can be hurt again

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    std::vector<std::pair<engine::Handle<IDamageable>, double>> hurt_;  // each victim, when last hurt
};

} // namespace game
