/*
 * Runs the animation part of a world's frame and keeps the scale punches that are under way. The
 * constructor publishes the system as a service of its world, and animators and Tween::PunchScale
 * reach it through Current. Step goes through animators, then chains, then punches, so what a
 * later stage writes to a transform stands. InstallAnimation registers the types and the
 * controller lookup before it creates the system.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ChainIK.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    world_.Provide<AnimationSystem>(this);
    world_.AddSystem(this);
}

AnimationSystem::~AnimationSystem() {
    world_.RemoveSystem(this);
    world_.Provide<AnimationSystem>(nullptr);
}

AnimationSystem* AnimationSystem::Current() { return World::HasCurrent() ? World::Current().Service<AnimationSystem>() : nullptr; }

void AnimationSystem::Add(Animator& animator) { animators_.Add(animator); }
void AnimationSystem::Remove(Animator& animator) { animators_.Remove(animator); }
void AnimationSystem::Add(ChainIK& chain) { chains_.Add(chain); }
void AnimationSystem::Remove(ChainIK& chain) { chains_.Remove(chain); }

void AnimationSystem::Punch(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    for (auto it = punches_.begin(); it != punches_.end(); ++it)
        if (it->target.Get() == &target) {
            // A punch already running on this target is ended at its start scale. Otherwise the
            // new punch would take the half-swung scale as its start and leave the object at that
            // size when it finished.
            target.SetLocalScale(it->start);
            punches_.erase(it);
            break;
        }
    punches_.push_back({Handle<Transform>(&target), target.localScale(), punch, duration, std::max(vibrato, 1),
                        std::clamp(elasticity, 0.0f, 1.0f), 0.0f});
}

void AnimationSystem::Step(float dt) {
    // Events may enable or disable animators: each walk goes over its list as it was.
    animators_.EachLive([dt](Animator& animator) { animator.Step(dt); });
    chains_.EachLive([dt](ChainIK& chain) { chain.Solve(dt); });
    for (RunningPunch& p : punches_) {
        Transform* t = p.target.Get();
        if (!t) continue;
        p.elapsed += dt;
        // Capped at the duration, where PunchOffset gives zero, so the last write puts back
        // exactly the start scale before the entry is erased below.
        const float at = std::min(p.elapsed, p.duration);
        t->SetLocalScale(p.start + Tween::PunchOffset(p.punch, at, p.duration, p.vibrato, p.elasticity));
    }
    std::erase_if(punches_, [](const RunningPunch& p) { return !p.target || p.elapsed >= p.duration; });
    animators_.Prune();
    chains_.Prune();
}

Vector3 Tween::PunchOffset(const Vector3& punch, float seconds, float duration, int vibrato, float elasticity) {
    if (duration <= 0.0f || seconds >= duration) return Vector3::zero;
    const float u = std::max(seconds, 0.0f) / duration;
    // The sine makes `vibrato` half swings, which fade in a straight line. With vibrato 2,
    // duration 1 and elasticity 0.5, 0.25 s gives 1 × 0.75 = 0.75 of the punch and 0.75 s gives -1
    // × 0.5 × 0.25 = -0.125.
    float wave = std::sin(3.14159265f * static_cast<float>(std::max(vibrato, 1)) * u);
    if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    return punch * (wave * (1.0f - u));
}

void Tween::PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    AnimationSystem* system = AnimationSystem::Current();
    if (!system) {
        static bool warned = false;
        if (!warned) Debug::LogWarning("Tween::PunchScale: no animation system in this world; the punch is skipped");
        warned = true;
        return;
    }
    if (duration > 0.0f) system->Punch(target, punch, duration, vibrato, elasticity);
}

void RegisterAnimationTypes() {
    auto& types = TypeRegistry::Get();
    types.Add<Animator>("Animator");
    types.Add<ChainIK>("ChainIK");
    DataLoader::AddRecordCheck("animator controller", [](const std::string& path, std::vector<std::string>& problems) {
        return AnimatorController::Load(path, std::filesystem::path(path).stem().string(), problems) != nullptr;
    });
}

std::unique_ptr<AnimationSystem> InstallAnimation(World& world, const std::string& controllersFolder) {
    RegisterAnimationTypes();
    static std::shared_ptr<AnimationLibrary> library;
    // The library is shared by later worlds and replaced only when a different folder is asked
    // for.
    if (!library || library->folder() != controllersFolder) {
        library = std::make_shared<AnimationLibrary>(controllersFolder);
        // The lookup holds its own share of the library, so it stays valid after the static
        // pointer moves on to another one.
        AssetRegistry::Get().AddKind<AnimatorController>("animation controller",
                                                         [held = library](std::string_view name) { return held->Find(name); });
    }
    return std::make_unique<AnimationSystem>(world);
}

} // namespace engine
