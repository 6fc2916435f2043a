#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// Starts the first stage: every frame while it exists it asks for build index 1, until the load
// replaces its scene.
class GameStart : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
