#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"

namespace game {

class Player;

// The ledge sensor, on a solid collider that moves with the hero: when a contact of its collider
// ends and no ground is left in its box, the hero jumps off the ledge (a jump the hero takes only
// while it stands and is not rising).
class Checker : public engine::Behaviour {
public:
    engine::Handle<Player> myPlayer;  // the hero to make jump
    engine::Vector3 size;             // half extents of the ground box, metres, along the world axes
    engine::LayerMask Layer;          // what counts as ground for the box

    static void Reflect(engine::TypeDecl& d);
    void OnCollisionExit(engine::Collider& other) override;

private:
    // Anything on `Layer` inside the box centred on this object, unturned.
    bool CheckCollision() const;
};

} // namespace game
