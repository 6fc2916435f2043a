#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// A border that trails its target along the stage's z axis: it moves up whenever the target gets
// more than `range` ahead, so it stands `range` behind (for a border facing +z), and it jumps
// back to the world origin when the target falls behind it (a respawn at the start). Without a
// target it stays where it is.
class StageBorder : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> Target;  // what it trails; may be empty
    float range = 0.0f;                        // largest lead along z the target may have, m

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
