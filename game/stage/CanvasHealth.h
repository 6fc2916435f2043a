#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// A health bar with its number that floats over an enemy and faces the camera.
class CanvasHealth : public engine::Behaviour {
public:
    engine::Handle<engine::Image> myBar;  // the fill; its rectangle's width shows the share left
    engine::Handle<engine::Text> Text;    // the number
    engine::Vector2 barsize;              // the fill's full size, canvas units; taken at creation

    // Shows `am` of `mam`: the fill at am / mam of its full width (none below 0), the number `am`
    // rounded to a whole number, or empty when `am` is 0 or less. A maximum of 0 or less changes
    // nothing (logged once).
    void UpdateBar(float am, float mam);

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Update() override;

private:
    bool toldZeroMaximum_ = false;
};

} // namespace game
