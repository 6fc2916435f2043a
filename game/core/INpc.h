#pragma once

namespace game {

// A non-player actor that strikes on an animation cue and reacts to the hero coming and going.
class INpc {
public:
    virtual ~INpc() = default;
    // Runs the strike test now; an animation event calls it at the hit moment.
    virtual void StrikeCheck() = 0;
    // Removes or disables the actor after its knock-out; called from an animation event.
    virtual void FreeUp() = 0;
    // The hero has appeared: find the object tagged "Player" again and take it as target.
    virtual void OnPlayerSpawn() = 0;
    // The hero has disappeared (hidden, dead or finished): drop the target. May come twice in a row.
    virtual void OnPlayerDeath() = 0;
};

} // namespace game
