#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BulletPool;

// A turret's or a bouncer's shot: it flies straight along its forward vector at `Speed`, moved
// kinematically, and its trigger collider ends it on the first thing it touches, except a
// damageable of its own team (which it passes through): a damageable of another team is hurt for
// `power` and pushed along the flight at `push`, however fast the bullet flies (a knock-back,
// not its flight passed on: at five times its speed the hero was thrown tens of metres). After its first hit it is spent and
// ignores every later contact, also those of the same physics step. After `timer` seconds it
// expires. A bullet that ends goes back to its shooter's pool (or is destroyed when it has none).
//
// Units: metres, seconds, m/s.
class Bullet : public engine::Behaviour {
public:
    engine::Handle<engine::Rigidbody> myBody;   // kinematic body that carries the trigger
    engine::Handle<engine::Transform> myTarget; // kept by SetMe; the flight does not use it
    float turnSpeed = 0.0f;   // nothing reads it: the bullet flies straight
    float followCone = 0.0f;  // nothing reads it
    float Speed = 0.0f;       // m/s
    float power = 1.0f;       // damage on contact
    float push = 5.0f;        // m/s the victim is thrown along the flight (a brawler's strike throws 5)
    int myTeam = -1;          // the shooter's; contacts of the same team are ignored
    float timer = 10.0f;      // lifetime left, s

    // Aims a fresh shot, in this order: the target, the position, the forward vector (`aim`, any
    // length; zero leaves the rotation), the team.
    void SetMe(const engine::Handle<engine::Transform>& trg, const engine::Vector3& pos, const engine::Vector3& aim,
               int team);
    // True once it has hit something: it ignores every later contact until it is fired again.
    bool spent() const { return spent_; }

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    friend class BulletPool;
    // Ends the bullet: back to its pool, or destroyed when its shooter has gone.
    void Free();
    // Ready to fly again: the lifetime its template gave it, not spent.
    void Rearm();

    std::weak_ptr<BulletPool> pool_;
    float lifetime_ = 10.0f;  // `timer` as the template set it
    bool spent_ = false;
};

} // namespace game
