#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// Keeps its object exactly at the target's world position every frame (a camera rig's pivot on
// the hero); its rotation is left alone. A target that has gone is skipped, told once.
class PositionLock : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> Target;  // the followed transform

    static void Reflect(engine::TypeDecl& d);
    void Update() override;

private:
    bool toldGone_ = false;
};

} // namespace game
