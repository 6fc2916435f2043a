/*
 * Compares z positions on each update and moves the border in jumps, without easing.
 */
#include "game/course/StageBorder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void StageBorder::Reflect(engine::TypeDecl& d) {
    d.Field("Target", &StageBorder::Target).Optional();
    d.Field("range", &StageBorder::range);
}

void StageBorder::Update() {
    if (!Target) return;
    engine::Transform& self = transform();
    const engine::Vector3 here = self.position();
    const float targetZ = Target->position().z;
    const float a = targetZ - here.z;
    // With range 20 and a border at z 0 facing +z, a target at z 25 moves it to z 5.
    if (a > range) self.SetPosition({here.x, here.y, targetZ - self.forward().z * range});
    if (a < 0.0f) self.SetPosition(engine::Vector3::zero);
}

} // namespace game
