#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class Transform;

// A two-bone IK chain (upper arm `root`, forearm `mid`, hand `tip`) that turns the arm so the
// hand reaches `target`, bending toward `hint` (or the way the arm already bends). Runs in the
// animation step after the animators, so it blends over their pose: `weight` 0 leaves the
// animated arm as it is, 1 reaches the target fully. `raiseSpeed` (per second) moves the weight
// back toward 1 after game code has dropped it; 0 leaves it where it is set.
class ChainIK : public Behaviour {
public:
    Handle<Transform> root;
    Handle<Transform> mid;
    Handle<Transform> tip;
    Handle<Transform> target;
    Handle<Transform> hint;
    float weight = 1.0f;
    float raiseSpeed = 0.0f;

    // Clamped to 0-1.
    void SetWeight(float w);
    // The animation step's own.
    void Solve(float dt);

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed_ = false;
};

} // namespace engine
