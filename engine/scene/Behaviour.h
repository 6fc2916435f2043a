#pragma once
#include <cstdint>

#include "engine/scene/GameObject.h"

namespace engine {

class Collider;
class TypeDecl;

// A component with per-frame moments. The world calls them, never game code.
//
// Lifecycle, in the order a behaviour meets it:
//  - Awake: once, when its object is first active in the hierarchy: while a scene loads (all
//    Awakes of the file before any Start), inside Instantiate for a copy, inside AddComponent on
//    an active object, or at the first SetActive(true) for one created inactive. Runs even when
//    the behaviour itself is disabled.
//  - OnEnable / OnDisable: each time it becomes / stops being enabled on an active object
//    (OnEnable right after Awake; OnDisable also before OnDestroy).
//  - Start: once, at the start of the frame after it first became enabled on an active object
//    (or in the same frame's start phase when that happened during that phase), before its first
//    Update. A copy made during Update therefore starts next frame and misses this frame.
//  - Update, then LateUpdate: every frame while enabled on an active object, once started.
//  - OnTriggerEnter/Exit, OnCollisionEnter/Exit: after the physics and navigation steps of the
//    frame, before Update, while it is live (see World::QueueContact for the order).
//  - OnDestroy: at the end of the frame in which it or its object was destroyed, if it had awoken.
// Inside any of them: Destroy and object creation are safe; Destroy takes effect at the end of
// the frame and the target keeps working until then. Within a phase behaviours run in scene
// order, then creation order.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and awoken.
    bool isActiveAndEnabled() const { return stageLive(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

    static void Reflect(TypeDecl& decl);
    Behaviour* AsBehaviour() final { return this; }

protected:
    Behaviour() = default;

private:
    friend class World;
    // Where it stands in its life; with `enabled_`, everything the world needs to know.
    enum class Stage : std::uint8_t {
        Created,       // not awoken yet
        Awake,         // awoken, never started, not live (disabled or on an inactive object)
        StartPending,  // live, its Start waiting for the start phase
        Running,       // live and started
        Paused,        // started, not live now
        Retired,       // its OnDestroy has come: nothing reaches it any more
    };
    bool stageLive() const { return stage_ == Stage::StartPending || stage_ == Stage::Running; }
    bool stageStarted() const { return stage_ == Stage::Running || stage_ == Stage::Paused; }
    bool stageWoken() const { return stage_ != Stage::Created; }

    bool enabled_ = true;
    Stage stage_ = Stage::Created;
    std::uint32_t updateIndex_ = 0;
};

} // namespace engine
