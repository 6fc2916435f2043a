#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// Follows another object's rotation halfway each frame (a normalised blend at 0.5 per frame, not
// scaled by time). Without a Controller it stays as it is.
class AnglerLook : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> Controller;  // the rotation to follow; may be empty

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
