/*
 * Bends a two-bone arm toward a target with the law of cosines and mixes the result into the
 * animated pose by weight. Being enabled puts the component on the current animation system's
 * list. Solve reads the pose as it finds it, turns the root, then aims the mid bone from where
 * that turn left it, so the animators must have written their pose first.
 */
#include "engine/animation/ChainIK.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

void ChainIK::Reflect(TypeDecl& d) {
    d.Field("root", &ChainIK::root);
    d.Field("mid", &ChainIK::mid);
    d.Field("tip", &ChainIK::tip);
    d.Field("target", &ChainIK::target).Optional();
    d.Field("hint", &ChainIK::hint).Optional();
    d.Field("weight", &ChainIK::weight);
    d.Field("raiseSpeed", &ChainIK::raiseSpeed);
}

void ChainIK::SetWeight(float w) { weight = std::clamp(w, 0.0f, 1.0f); }

void ChainIK::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current(); system && !listed_) {
        system->Add(*this);
        listed_ = true;
    }
}

// The flag drops even when the system is already gone, so a later enable can list the component
// again.
void ChainIK::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Current(); system && listed_) system->Remove(*this);
    listed_ = false;
}

void ChainIK::Solve(float dt) {
    // Runs before the early return, so the weight recovers even without a target: 0.2 at speed 2
    // is 0.4 after 0.1 s.
    if (raiseSpeed > 0.0f) weight = std::min(1.0f, weight + raiseSpeed * dt);
    weight = std::clamp(weight, 0.0f, 1.0f);
    Transform* a = root.Get();
    Transform* b = mid.Get();
    Transform* c = tip.Get();
    Transform* t = target.Get();
    if (!a || !b || !c || !t || weight <= 0.0f) return;

    const Vector3 pa = a->position(), pb = b->position(), pc = c->position();
    const float upper = Vector3::Distance(pa, pb), lower = Vector3::Distance(pb, pc);
    if (upper < 1e-5f || lower < 1e-5f) return;
    const Vector3 toTarget = t->position() - pa;
    // Keeps the triangle solvable: bones of 3 and 2 allow 1.0001 to 4.9999.
    const float reach = std::clamp(toTarget.magnitude(), std::fabs(upper - lower) + 1e-4f, upper + lower - 1e-4f);
    const Vector3 dir = toTarget.Normalized();
    if (dir == Vector3::zero) return;

    // The plane the elbow bends in: toward the hint, else the way the arm bends now.
    Vector3 bendSide = hint ? hint->position() - pa : pb - pa;
    bendSide = Vector3::ProjectOnPlane(bendSide, dir).Normalized();
    if (bendSide == Vector3::zero) bendSide = Vector3::ProjectOnPlane(Vector3::up, dir).Normalized();
    if (bendSide == Vector3::zero) bendSide = Vector3::ProjectOnPlane(Vector3::right, dir).Normalized();
    // With upper 3, lower 2 and reach 4 this is 21 / 24 = 0.875, so the elbow lies 2.625 along and
    // about 1.45 aside.
    const float cosA = std::clamp((upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f, 1.0f);
    const float sinA = std::sqrt(1.0f - cosA * cosA);
    const Vector3 elbow = pa + dir * (cosA * upper) + bendSide * (sinA * upper);

    const Quaternion rootAnimated = a->rotation();
    const Quaternion rootSolved = Quaternion::FromToRotation(pb - pa, elbow - pa) * rootAnimated;
    a->SetRotation(Quaternion::Slerp(rootAnimated, rootSolved, weight));
    const Vector3 nb = b->position(), nc = c->position();
    const Quaternion midAnimated = b->rotation();
    const Quaternion midSolved = Quaternion::FromToRotation(nc - nb, t->position() - nb) * midAnimated;
    b->SetRotation(Quaternion::Slerp(midAnimated, midSolved, weight));
}

} // namespace engine
