#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

// A plain fill bar: the hero's health on the HUD, the kingdom's tier progress.
class Healthbar : public engine::Behaviour {
public:
    engine::Handle<engine::Image> myBar;  // the fill; its rectangle's width shows the share
    engine::Vector2 barsize;              // the fill's full size, canvas units; taken at creation

    // The fill at am / mam of its full width, none below 0. A share smaller than the last one
    // flashes the fill (a loss is felt), fading back to its colour over FlashSeconds. A maximum of
    // 0 or less changes nothing (logged once).
    void UpdateBar(float am, float mam);

    static constexpr float FlashSeconds = 0.35f;

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Update() override;

private:
    bool toldZeroMaximum_ = false;
    float share_ = -1.0f;         // the share shown; -1 before the first update
    float flash_ = 0.0f;          // seconds of flash left
    engine::Color fillColor_;     // the fill's own colour
};

} // namespace game
