#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/ComponentList.h"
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
    // Joins `world` until destroyed, which must come before the world goes.
    explicit AnimationSystem(World& world);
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
    ComponentList<Animator> animators_;
    ComponentList<ChainIK> chains_;
    std::vector<RunningPunch> punches_;
    World& world_;
};

// The animation system for `world`; registers the component types and the asset kind "animation
// controller" (a name in data: assets/animation/NAME.json). The caller owns the system and
// destroys it before the world.
std::unique_ptr<AnimationSystem> InstallAnimation(World& world, const std::string& controllersFolder);
void RegisterAnimationTypes();

} // namespace engine
