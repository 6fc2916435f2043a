#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace game {

// Keeps a world-space label or bar (an enemy's health, a countdown) out of the player's way:
// closer to the main camera than `fullSizeFrom` it stops growing on screen, and while it stands
// between the camera and the hero over the hero's figure on screen it hides. Runs late in the
// frame, after whatever turns the label to face the camera.
class LabelFit : public engine::Behaviour {
public:
    float fullSizeFrom = 8.0f;   // metres: the label's size on screen at this distance is its largest
    bool clearOfHero = true;     // hide over the hero's figure
    float heroHeight = 2.2f;     // metres: the figure kept clear, from the hero's feet up
    float heroWidth = 1.2f;      // metres across

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vector3 scale_;  // the label's own scale, taken at creation
};

} // namespace game
