#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Emitter;
class Orb;

// A ring dropped by an Emitter: launched with fresh spin and no velocity, it moves only by its
// rigid body; the hero's pickup sensor collects its Orb (which removes the ring), otherwise it is
// handed back to its emitter when its lifetime runs out. A ring whose emitter has gone removes
// itself instead, and a ring collected in the frame its lifetime ends is not handed back.
class DropMobile : public engine::Behaviour {
public:
    engine::Handle<Orb> myOrb;                 // the ring's payload
    engine::Handle<engine::Rigidbody> myBody;  // the ring's body
    engine::Handle<Emitter> mySpawner;         // the emitter that launched it; empty until launched
    float speed = 5.0f;                        // the emitter's valueForce, carried only
    float timer = 10.0f;                       // lifetime left, s

    // Launches the ring from `pos` turned to `rot`: spin of whole degrees per second drawn in
    // -10..9 for x, y and z in that order, no velocity, the orb's power `ess`, lifetime `time`.
    void SetMe(const engine::Handle<Emitter>& spawner, const engine::Vector3& pos, const engine::Quaternion& rot, float ess,
               float force, float time);
    void ClearMe(const engine::Vector3& pos);
    // Back to the emitter (removed when the emitter has gone, nothing when already collected).
    void FreeMe();

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
