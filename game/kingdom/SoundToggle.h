#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"

namespace game {

// A settings button: switches the live audio manager's effects (or, with `music`, its music) off
// or on, and shows which: the icon dims and the stroke shows while it is off. The manager outlives
// the scene, so the button asks ManagerAudio::instance each time rather than holding a reference.
class SoundToggle : public engine::Behaviour {
public:
    bool music = false;                          // the music source; false: the effects source
    engine::Handle<engine::GameObject> myIcon;   // dimmed while off, with all it holds
    engine::Handle<engine::GameObject> myStrike;  // shown while off

    // The button's operation: flips the source's mute flag (remembered by the manager).
    void Toggle();
    // Whether the source is muted now; false without a manager.
    bool Muted() const;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

private:
    void Show();
    std::vector<std::pair<engine::Handle<engine::Graphic>, float>> shown_;  // the icon's graphics, their alpha when on
};

} // namespace game
