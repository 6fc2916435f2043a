#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

// A power-up icon of the HUD with its cooldown overlay, which shrinks in height as the
// power-up runs out.
class PowerIcon : public engine::Behaviour {
public:
    engine::Handle<engine::Image> Cooldown;  // the overlay
    engine::Vector2 cdSize;                  // the overlay's full size, canvas units; taken at creation

    // The overlay at its full width and `percent` of its full height; a share outside 0..1 (or
    // not a number, as 0 / 0 is) is taken as the nearest end, 0 for not a number.
    void UpdateCD(float percent);

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
};

} // namespace game
