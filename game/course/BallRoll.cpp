/*
 * Overwrites the body's angular velocity every frame, so friction or a collision changes the spin
 * only until the next update.
 */
#include "game/course/BallRoll.h"

#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void BallRoll::Reflect(engine::TypeDecl& d) {
    d.Field("myBody", &BallRoll::myBody);
    d.Field("speedRotation", &BallRoll::speedRotation);
}

void BallRoll::Update() {
    if (!myBody) {
        // The test runs every frame, so toldGone_ keeps the log to one line per component.
        if (!toldGone_) engine::Debug::LogWarning("BallRoll on '" + gameObject().name() + "': its body has gone; nothing rolls");
        toldGone_ = true;
        return;
    }
    myBody->SetAngularVelocity(engine::Vector3::right * speedRotation);
}

} // namespace game
