#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// A placement tool: setting Snap asks for one move of this object onto snapPos's world position,
// in play and in the edit pass alike; the request is cleared whether or not there is a snapPos.
class SnapInPos : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> snapPos;  // where to snap to; may be empty
    bool Snap = false;                           // a one-time snap asked for

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
