#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// Where the hero (re)spawns: the hero reads this object's position and its yaw. The two marker
// objects help place it in the editor and are hidden in play.
class SpawnPoint : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> lookPosition;  // a look-at point; nothing reads it
    engine::Handle<engine::GameObject> Sphere;       // marker, hidden before the first frame
    engine::Handle<engine::GameObject> SphereAim;    // aiming marker, hidden before the first frame

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
};

} // namespace game
