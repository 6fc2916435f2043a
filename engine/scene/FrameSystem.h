#pragma once
#include "engine/core/Report.h"

namespace engine {

class Component;

// A module's part of the frame (input, physics, navigation, animation, camera, drawing). A module
// adds one with World::AddSystem and overrides the phases it needs; within a phase, systems run
// in the order they were added (the app installs modules in floor order). World::Step calls, in
// this order:
//   1. the scene load requested in an earlier frame takes effect, then SceneLoaded()
//   2. pending Starts
//   3. InputStep: this frame's touches and interface events
//   4. PhysicsStep: the physics step; contacts are only queued (World::QueueContact), never
//      delivered here
//   5. NavigationStep: agents move their objects
//   6. the world delivers the queued contacts
//   7. Update
//   8. AnimationStep: animators (their events call operations) and tweens
//   9. LateUpdate
//  10. CameraStep: the camera brain and the listener position
//  11. end-of-frame destruction
//  12. Draw
// Times are in seconds; `deltaTime` is the scaled Time::deltaTime() (0 while paused).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // A new scene's objects have joined the world and their Awakes have run.
    virtual void SceneLoaded() {}
    // Code added `component` to an object in the scene (GameObject::AddComponent), at any moment
    // of the frame; a behaviour has had its Awake and OnEnable when this comes.
    virtual void ComponentAdded(Component& /*component*/) {}
    virtual void InputStep(float /*unscaledDeltaTime*/) {}
    virtual void PhysicsStep(float /*deltaTime*/) {}
    virtual void NavigationStep(float /*deltaTime*/) {}
    virtual void AnimationStep(float /*deltaTime*/) {}
    virtual void CameraStep(float /*deltaTime*/) {}
    virtual void Draw() {}
    // The module's own sections of the run report, added to `report` when the run ends.
    virtual void AddToReport(ReportSection& /*report*/) const {}
};

} // namespace engine
