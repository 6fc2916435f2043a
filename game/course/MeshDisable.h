#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// Hides helper meshes: before its first frame it switches off the mesh renderer of each direct
// child. A file whose MeshDisable has a child without a mesh renderer is refused at load; a child
// put under it later without one is skipped, told once.
class MeshDisable : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl& d);
    void Start() override;
};

} // namespace game
