/*
 * Moves a runner along a path and throws it in an arc to the next one. Update chooses Jump or Run
 * by the jumping flag: Run advances travelDistance until it exceeds the path's length, JumpToPath
 * then fixes the arc's three points, and Jump follows them to the landing, where PathStart resets
 * the distance. Nothing moves while Moving is false; PathStart sets it.
 */
#include "game/enemies/PathOrk.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/camera/BezierPath.h"
#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemies/Ork.h"
#include "game/enemies/PathMisc.h"

namespace game {

namespace {
const engine::Vector3 kArcRise{0.0f, 5.0f, 0.0f};  // the arc's control point above the chord's middle
}

void PathOrk::Reflect(engine::TypeDecl& d) {
    d.Field("myOrk", &PathOrk::myOrk);
    d.Field("myBody", &PathOrk::myBody);
    d.Field("myPath", &PathOrk::myPath).Optional();
    d.Field("speed", &PathOrk::speed);
    d.Field("travelDistance", &PathOrk::travelDistance);
    d.Field("Moving", &PathOrk::Moving);
    d.Field("jumping", &PathOrk::jumping);
    d.Field("jumpspeed", &PathOrk::jumpspeed);
    d.Field("jumptime", &PathOrk::jumptime);
    d.Field("jumptimeSet", &PathOrk::jumptimeSet);
    d.Field("pointJump0", &PathOrk::pointJump0);
    d.Field("pointJump1", &PathOrk::pointJump1);
    d.Field("pointJumpX", &PathOrk::pointJumpX);
    d.Operation("PathStart", &PathOrk::PathStart);
    // A runner that never covers any of its jump would hang in the air for good.
    d.Check("jumpspeed", +[](const PathOrk& p) -> std::string {
        return p.jumpspeed > 0.0f ? "" : "a jump speed above 0 (metres of chord per second)";
    });
}

void PathOrk::Update() {
    if (!Moving) return;
    const float dt = engine::Time::deltaTime();
    if (jumping) Jump(dt);
    else Run(dt);
}

void PathOrk::Jump(float dt) {
    if (jumpspeed > 0.0f) {
        // jumptime counts metres, not seconds: a 10 m chord at jumpspeed 5 takes 2 s. On the last
        // step min yields jumptimeSet itself, which the exact comparison below relies on.
        jumptime = std::min(jumptime + dt * jumpspeed, jumptimeSet);
    } else {
        // Files are checked for it; a runner made in code without one lands at once.
        if (!toldNoJumpSpeed_) engine::Debug::LogError("runner '" + gameObject().name() + "' has no jump speed: it lands at once");
        toldNoJumpSpeed_ = true;
        jumptime = jumptimeSet;
    }
    // A jump of zero length (take-off on the landing point) has no arc to follow: it lands at once,
    // on the landing point, in this frame.
    const float u = jumptimeSet > 0.0f ? engine::Mathf::Clamp01(jumptime / jumptimeSet) : 1.0f;
    // Blending two straight blends gives a quadratic curve that bends towards pointJumpX without
    // reaching it: at u = 0.5 the runner is 2.5 m above the chord's middle, half of kArcRise.
    const engine::Vector3 rising = engine::Vector3::LerpUnclamped(pointJump0, pointJumpX, u);
    const engine::Vector3 falling = engine::Vector3::LerpUnclamped(pointJumpX, pointJump1, u);
    transform().SetPosition(engine::Vector3::LerpUnclamped(rising, falling, u));
    if (jumptime != jumptimeSet) return;
    // PathStart does not clear this flag; left set, Update would go on calling Jump.
    jumping = false;
    PathStart();
}

void PathOrk::Run(float dt) {
    if (!myPath) {
        if (!toldNoPath_) engine::Debug::LogError("runner '" + gameObject().name() + "' has no path: it stands still");
        toldNoPath_ = true;
        // Update now does nothing until PathStart is called again; a second failure stops it too,
        // but is not logged.
        Moving = false;
        return;
    }
    travelDistance += dt * speed;
    myBody->MovePosition(myPath->PointAtDistance(travelDistance));
    myBody->MoveRotation(myPath->RotationAtDistance(travelDistance));
    // The overshoot is not carried over, as the next run starts from distance 0.
    if (travelDistance > myPath->PathLength()) JumpToPath();
}

void PathOrk::PathStart() {
    Moving = true;
    travelDistance = 0.0f;
    SetAerial(false);
}

void PathOrk::JumpToPath() {
    // myPath changes before the leap, so the landing point below and the run after it both use the
    // new path.
    if (const engine::Handle<PathMisc> links = myPath->gameObject().GetComponent<PathMisc>()) myPath = links->GetNewPath();
    if (!myPath) {
        engine::Destroy(&gameObject());
        return;
    }
    jumping = true;
    pointJump0 = transform().position();
    pointJump1 = myPath->transform().position();
    pointJumpX = pointJump0 + (pointJump1 - pointJump0) * 0.5f + kArcRise;
    jumptime = 0.0f;
    jumptimeSet = engine::Vector3::Distance(pointJump0, pointJump1);
    SetAerial(true);
}

void PathOrk::SetAerial(bool aerial) const {
    // A body without a model has no animator; the runner still moves, just without the animation
    // flag.
    if (myOrk && myOrk->myAnimator) myOrk->myAnimator->SetBool("Aerial", aerial);
}

} // namespace game
