#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace engine {

class Animator;
class ChainIK;
class Transform;

// The world's animation step: every enabled animator (in the order they were enabled), then the
// IK chains, then the tweens, with the frame's scaled delta time.
class AnimationSystem final : public FrameSystem {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    static AnimationSystem* Current();

    void Step(float dt);
    void AnimationStep(float dt) override { Step(dt); }

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ChainIK& chain);
    void Remove(ChainIK& chain);
    void Punch(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity);
    std::size_t runningTweens() const { return punches_.size(); }

private:
    struct RunningPunch {
        Handle<Transform> target;
        Vector3 start;
        Vector3 punch;
        float duration = 0.0f;
        int vibrato = 0;
        float elasticity = 0.0f;
        float elapsed = 0.0f;
    };
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<ChainIK>> chains_;
    std::vector<RunningPunch> punches_;
    AnimationSystem* previous_ = nullptr;
};

// The animation system for `world`, its component types registered; the caller owns it.
std::unique_ptr<AnimationSystem> InstallAnimation(World& world);
void RegisterAnimationTypes();

} // namespace engine
