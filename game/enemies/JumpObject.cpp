/*
 * Builds a launch velocity from the pad's mode, then lets the brawler's walking direction decide
 * whether it applies.
 */
#include "game/enemies/JumpObject.h"

#include "engine/core/Debug.h"
#include "engine/math/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void JumpObject::Reflect(engine::TypeDecl& d) {
    d.Field("power", &JumpObject::power);
    d.Field("center", &JumpObject::center);
}

engine::Vector3 JumpObject::GetJumpForce(const engine::Vector3& pos, const engine::Vector3& vel) const {
    engine::Vector3 force;
    if (center) {
        const engine::Vector3 pad = transform().position();
        // Height is left out so that only direction over the ground counts: an offset of 3 and 4
        // with power 10 gives (6, 10, 8).
        const engine::Vector3 d = engine::Vector3(pad.x - pos.x, 0.0f, pad.z - pos.z).Normalized();
        force = engine::Vector3(d.x * power, power, d.z * power);
    } else {
        force = transform().forward() * power;
    }
    // A standing brawler has a zero velocity, for which Angle gives 0, so it is launched.
    const float angle = engine::Vector3::Angle(vel, force.Normalized());
    if (angle < AlignmentLimit) {
        engine::Debug::Log("Stickman Jumped");
        return force;
    }
    engine::Debug::Log(engine::FormatText("Stickman Walking: {0}", angle));
    return vel;
}

} // namespace game
