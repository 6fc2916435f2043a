#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

// A plain fill bar: the hero's health on the HUD, the kingdom's tier progress.
class Healthbar : public engine::Behaviour {
public:
    engine::Handle<engine::Image> myBar;  // the fill; its rectangle's width shows the share
    engine::Vector2 barsize;              // the fill's full size, canvas units; taken at creation

    // The fill at am / mam of its full width, none below 0. A maximum of 0 or less changes nothing
    // (logged once).
    void UpdateBar(float am, float mam);

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;

private:
    bool toldZeroMaximum_ = false;
};

} // namespace game
