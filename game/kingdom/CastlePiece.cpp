/*
 * Decides once, when the piece is first enabled, whether it rises into place or simply stands
 * there, then plays the rise frame by frame. Awake records the resting position before Arrive
 * moves the piece below it; Update eases it back up and Land puts it exactly there. The showcase
 * camera runs on a countdown of its own beside the rise.
 */
#include "game/kingdom/CastlePiece.h"

#include <cmath>

#include "engine/animation/Tween.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/kingdom/Castle.h"
#include "game/services/ManagerAudio.h"

namespace game {

namespace {

// Overshoots a little and settles: the piece thuds into place rather than gliding.
float EaseOutBack(float u) {
    // At u = 0 the sum is 1 - 2.3 + 1.3 = 0 and at u = 1 it is 1, so both ends are exact; at 0.5
    // it is already 1.0375, past the target.
    constexpr float c1 = 1.3f, c3 = c1 + 1.0f;
    const float v = u - 1.0f;
    return 1.0f + c3 * v * v * v + c1 * v * v;
}

} // namespace

void CastlePiece::Reflect(engine::TypeDecl& d) {
    d.Field("rise", &CastlePiece::rise);
    d.Field("duration", &CastlePiece::duration);
    d.Field("shake", &CastlePiece::shake);
    d.Field("clip", &CastlePiece::clip).Optional();
    d.Field("myShowcase", &CastlePiece::myShowcase).Optional();
    d.Field("showHeading", &CastlePiece::showHeading);
    d.Field("showTime", &CastlePiece::showTime);
}

void CastlePiece::Awake() {
    rest_ = transform().localPosition();
}

void CastlePiece::OnEnable() {
    // Hiding the piece and showing it again does not replay the arrival.
    if (decided_) return;
    decided_ = true;
    const engine::Handle<Castle> castle = gameObject().GetComponentInParent<Castle>();
    // Castle::Start shows the earned pieces before it settles, so those fail this test and stay
    // where they are.
    if (castle && castle->settled()) Arrive();
}

void CastlePiece::Arrive() {
    arriving_ = true;
    elapsed_ = 0.0f;
    transform().SetLocalPosition(rest_ - engine::Vector3(0.0f, rise, 0.0f));
    if (clip) ManagerAudio::Play(clip, 1.0f);
    if (!myShowcase) return;
    myShowcase->horizontalAxis.Set(showHeading);
    myShowcase->gameObject().SetActive(true);
    lastShown_ = this;
    showLeft_ = showTime;
}

void CastlePiece::Update() {
    const float dt = engine::Time::deltaTime();
    // Stands before the arriving_ test because the countdown may outlast the rise: by default 3
    // seconds against 1.6.
    if (showLeft_ > 0.0f) {
        showLeft_ -= dt;
        if (showLeft_ <= 0.0f && myShowcase && lastShown_ == this) myShowcase->gameObject().SetActive(false);
    }
    if (!arriving_) return;
    elapsed_ += dt;
    // A duration of 0 or less lands the piece on its first update instead of dividing by it.
    const float u = duration > 0.0f ? engine::Mathf::Clamp01(elapsed_ / duration) : 1.0f;
    if (u >= 1.0f) {
        Land();
        return;
    }
    const float fade = shake * (1.0f - u);
    const engine::Vector3 shudder(std::sin(elapsed_ * 61.0f) * fade, 0.0f, std::cos(elapsed_ * 47.0f) * fade);
    transform().SetLocalPosition(rest_ - engine::Vector3(0.0f, rise * (1.0f - EaseOutBack(u)), 0.0f) + shudder);
}

void CastlePiece::Land() {
    arriving_ = false;
    transform().SetLocalPosition(rest_);
    engine::Tween::PunchScale(transform(), engine::Vector3(0.12f, 0.18f, 0.12f), 0.6f, 6, 0.5f);
}

} // namespace game
