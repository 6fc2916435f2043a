#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace game {

// A jump pad for brawlers: a collider in the stage whose launch a brawler's JumpBox asks for.
// It launches along its forward (or toward its centre and up) only a brawler that stands still or
// walks within 10 degrees of the launch; any other is handed back its own walking velocity.
class JumpObject : public engine::Behaviour {
public:
    float power = 0.0f;   // launch speed along the forward, m/s; for a centre pad both the horizontal and the vertical speed
    bool center = false;  // true: toward the pad's centre and upward at 45 degrees

    // The velocity (m/s) to launch a brawler standing at `pos` and walking with `vel`.
    engine::Vector3 GetJumpForce(const engine::Vector3& pos, const engine::Vector3& vel) const;

    static void Reflect(engine::TypeDecl& d);

    static constexpr float AlignmentLimit = 10.0f;  // degrees; at or past it the pad does not launch
};

} // namespace game
