#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace game {

class TextTimer;

// The stage's world canvas (tagged "WorldCanvas"): pop-up texts and countdown labels are cloned
// into it, so they stand in the scene and go with it.
class CanvasWorld : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> myPopup;  // template carrying a TextPop
    engine::Handle<engine::GameObject> myTimer;  // template carrying a TextTimer

    // A pop-up with `txt`, 5 units in front of the main camera, that flies off and vanishes by
    // itself. Without a main camera nothing is shown (logged once).
    void Popup(const std::string& txt);
    // A countdown label at `pos` (world), unturned; the caller owns it from now on (writes it each
    // frame, destroys it with TextDestroy).
    engine::Handle<TextTimer> Timer(const engine::Vector3& pos);

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
