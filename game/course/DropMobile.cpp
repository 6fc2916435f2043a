/*
 * Runs one ring's cycle: SetMe arms it with a lifetime, Update counts that down, and FreeMe hands
 * it to the emitter, whose FreeRing calls ClearMe before pooling it. The same object may fly many
 * times, so SetMe must reset what the last flight changed.
 */
#include "game/course/DropMobile.h"

#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/Emitter.h"
#include "game/course/Orb.h"

namespace game {

void DropMobile::Reflect(engine::TypeDecl& d) {
    d.Field("myOrb", &DropMobile::myOrb);
    d.Field("myBody", &DropMobile::myBody);
    d.Field("mySpawner", &DropMobile::mySpawner).Optional();
    d.Field("speed", &DropMobile::speed);
    d.Field("timer", &DropMobile::timer);
    d.Operation("FreeMe", &DropMobile::FreeMe);
}

void DropMobile::SetMe(const engine::Handle<Emitter>& spawner, const engine::Vector3& pos, const engine::Quaternion& rot,
                       float ess, float force, float time) {
    mySpawner = spawner;
    transform().SetPositionAndRotation(pos, rot);
    const float x = static_cast<float>(engine::Random::Range(-10, 10));
    const float y = static_cast<float>(engine::Random::Range(-10, 10));
    const float z = static_cast<float>(engine::Random::Range(-10, 10));
    myBody->SetAngularVelocity({x, y, z});
    // Zeroed so that a reused ring does not start with the speed of its last fall.
    myBody->SetVelocity(engine::Vector3::zero);
    speed = force;
    timer = time;
    myOrb->essense = ess;
}

void DropMobile::ClearMe(const engine::Vector3& pos) { transform().SetPosition(pos); }

void DropMobile::FreeMe() {
    // Collected this frame: the orb takes the ring with it at the end of the frame.
    if (!myOrb || myOrb->Collected()) return;
    if (!mySpawner) {
        engine::Destroy(&gameObject());
        return;
    }
    mySpawner->FreeRing(&gameObject());
}

void DropMobile::Update() {
    timer -= engine::Time::deltaTime();
    if (timer >= 0.0f) return;
    // Rearmed so that if FreeMe leaves the ring in place, the next attempt comes about a second
    // later, not on every frame. A relaunch overwrites it.
    timer = 1.0f;
    FreeMe();
}

} // namespace game
