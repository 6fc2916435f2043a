/*
 * Measures the start-to-finish distance once, then each frame turns the hero's remaining distance
 * into a share for the bar and the marker.
 */
#include "game/stage/CourseProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/IHero.h"

namespace game {

namespace {
// Height is left out, so a jump or a fall does not move the bar.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
} // namespace

void CourseProgress::Reflect(engine::TypeDecl& d) {
    d.Field("myBar", &CourseProgress::myBar);
    d.Field("myMarker", &CourseProgress::myMarker).Optional();
    d.Field("share", &CourseProgress::share);
}

void CourseProgress::Start() {
    hero_ = FindHero();
    const auto finish = engine::GameObject::FindWithTag(FinishTag);
    // If either is missing, length_ stays 0 and the bar is hidden below.
    if (hero_ && finish) {
        start_ = hero_->transform().position();
        finish_ = finish->transform().position();
        length_ = FlatDistance(start_, finish_);
    }
    // Nothing to measure: no bar rather than one that never moves.
    if (!(length_ > 0.0f)) gameObject().SetActive(false);
}

void CourseProgress::Update() {
    if (!hero_ || !(length_ > 0.0f)) return;
    // With 100 m in all and 25 m left the share is 0.75; 110 m left would give -0.1 and is held at
    // 0.
    share = std::clamp(1.0f - FlatDistance(hero_->transform().position(), finish_) / length_, 0.0f, 1.0f);
    myBar->fillAmount = share;
    // Both anchors get the same x, so the marker moves without stretching.
    if (myMarker) myMarker->anchorMin.x = myMarker->anchorMax.x = share;
}

} // namespace game
