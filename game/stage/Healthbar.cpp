/*
 * Scales a fill image to am / mam and, after a drop, blends it from white back to its own colour,
 * working from the size and colour that Awake must have taken first.
 */
#include "game/stage/Healthbar.h"

#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/stage/BarFill.h"

namespace game {

namespace {
const engine::Color kFlash{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

void Healthbar::Reflect(engine::TypeDecl& d) {
    d.Field("myBar", &Healthbar::myBar);
    d.Field("barsize", &Healthbar::barsize);
}

void Healthbar::Awake() {
    barsize = FillSize(*myBar);
    fillColor_ = myBar->color;
}

void Healthbar::UpdateBar(float am, float mam) {
    if (!SetFill(*myBar, barsize, am, mam, "Healthbar", toldZeroMaximum_)) return;
    const float share = am / mam;
    // With share_ still at -1 the first update starts no flash; 0.8 followed by 0.6 does.
    if (share_ >= 0.0f && share < share_) flash_ = FlashSeconds;
    share_ = share;
}

void Healthbar::Update() {
    if (!(flash_ > 0.0f)) return;
    flash_ -= engine::Time::unscaledDeltaTime();
    myBar->color = engine::Color::Lerp(fillColor_, kFlash, flash_ / FlashSeconds);
}

} // namespace game
