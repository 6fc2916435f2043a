#pragma once
#include "engine/core/Report.h"

namespace engine {

class Component;

// A module's part of the frame (input, physics, navigation, animation, camera, drawing). A module
// adds one with World::AddSystem and overrides the phases it needs; within a phase, systems run
// in the order they were added (the app installs modules in floor order). World::Step calls, in
// this order:
//   1. the scene load requested in an earlier frame takes effect: the new file is read and checked
//      first (a refused file leaves the running scene alone), then every object of the old scene
//      but those kept by DontDestroyOnLoad is destroyed (OnDisable, OnDestroy), then the new
//      objects join the world and their Awakes (and OnEnables) run; then SceneLoaded()
//   2. pending Starts, including those of objects created during this phase
//   3. InputStep: this frame's touches and interface events
//   4. PhysicsStep: the physics step; contacts are only queued (World::QueueContact), never
//      delivered here
//   5. NavigationStep: agents move their objects
//   6. the world delivers the queued contacts (OnTriggerEnter/Exit, OnCollisionEnter/Exit; the
//      rules are at World::QueueContact)
//   7. Update of every live, started behaviour, in scene order then creation order; objects made
//      here start next frame
//   8. AnimationStep: animators (their events call operations) and tweens
//   9. LateUpdate, in the same order
//  10. CameraStep: the camera brain and the listener position
//  11. end-of-frame destruction: OnDisable, OnDestroy, then the objects go and their handles test
//      false; what an OnDestroy destroys goes in the same pass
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
