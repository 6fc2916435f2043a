#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Small timed motions run by the animation step.
class Tween {
public:
    // Swells `target`'s local scale by up to `punch` and springs back to where it was, within
    // `duration` seconds: `vibrato` half-swings that die away linearly, the backward ones
    // `elasticity` (0-1) as deep as the forward ones. It ends exactly on the scale it started
    // from. A new punch on the same transform replaces a running one (which first snaps back).
    // Without an animation system, or with a duration of 0 or less, nothing happens.
    static void PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity);
    // The offset from the start scale `seconds` into such a punch (for the step and for tests).
    static Vector3 PunchOffset(const Vector3& punch, float seconds, float duration, int vibrato, float elasticity);
};

} // namespace engine
