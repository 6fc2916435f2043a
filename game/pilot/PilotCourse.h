#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/GameState.h"

namespace game {

// The line a stage's course follows, for the autopilot only: points in world space in the order
// the hero should pass them (through the gate to take, onto the zone to aim for). Nothing in play
// draws or reads it. The newest one made is the stage's.
class PilotCourse : public engine::Behaviour {
public:
    static constexpr StateView<&Singletons::pilotCourse> current{};

    std::vector<engine::Vector3> points;  // metres, world space
    float reach = 3.0f;                   // a point counts as passed this near (metres, flat)

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
};

} // namespace game
