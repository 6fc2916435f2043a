#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// A barrier sigil: a hero that enters it is thrown back against its run along the sigil's
// forward at `force` m/s, unless it holds the aegis, which the sigil spends: the hero then passes
// and the sigil switches off (hidden) for `timerSet` seconds (for good when that is 0). Only the
// hero counts, and only a living one: a body flying on after a fatal hit spends no aegis.
class PassSigil : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> mesh;  // the visible sigil, hidden while off
    float force = 10.0f;     // push speed, m/s
    bool active = true;      // acts on the hero
    float timer = 0.0f;      // s until it switches on again
    float timerSet = 0.0f;   // s it stays off after an aegis pass

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
