#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Text;
}

namespace game {

// A medal target's reward: its value, the label that shows it and the team its hit counter
// (MedalCombo or MedalPoint, on the same object with a MedalLazarus) reports. With the default
// team 0 the hero's weapons (team 1, or -1 left alone) count it as another team and can strike it.
class Medal : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;  // shows "+Value"
    int myTeam = 0;
    float Value = 300.0f;               // power paid per unit of multiplier

    // Pays Value × multi to the object tagged "Player" (through AddPower, so the air combo applies);
    // nothing without one.
    void RewardPlayer(float multi);

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
};

} // namespace game
