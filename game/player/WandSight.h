#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

class Wand;

// Gives the wand its target: a trigger volume that moves with the hero and keeps the damageables
// of other teams inside it. Each frame the wand is handed the nearest one still alive inside (so a
// target that never falls, a bouncer, gives way to an enemy that comes nearer); with none inside,
// a target that has fallen or left is taken away and the wand is left idle.
class WandSight : public engine::Behaviour {
public:
    engine::Handle<Wand> myWand;  // the wand it aims; the team of its player is spared

    static void Reflect(engine::TypeDecl& d);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;

private:
    bool Living(const engine::Handle<engine::GameObject>& object) const;
    const engine::GameObject* Nearest() const;
    std::vector<engine::Handle<engine::GameObject>> inside_;  // in the order they entered
};

} // namespace game
