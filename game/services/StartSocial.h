#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// Starts the social-network service (or, when it already runs, reports one more launch of the
// app), pauses the game while the service's screens cover it, and leaves one event system in the
// scenes. Keeps no state: each load of its scene does it again.
class StartSocial : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Start() override;
};

} // namespace game
