#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/OperationCall.h"

namespace engine {

class GameObject;
class Transform;

// What an animation event calls on `object`, as an animator binds it: the argument read once as the
// kind of the operation. Not bound when no component of the object declares the operation or the
// argument does not fit it; then `fault` names the event's field ("operation" or "argument") and
// says what was expected.
struct EventFault {
    const char* field = "operation";
    std::string expected;
};
struct BoundEvent {
    OperationArg argument;  // monostate when not bound
    EventFault fault;       // its `expected` empty when bound
    bool bound() const { return fault.expected.empty(); }
};
BoundEvent BindEvent(const GameObject& object, const AnimationClip::Event& event);
// "FILE: $.clips[C].events[E]", where an event stands in its controller's file.
std::string EventPath(const AnimatorController& controller, std::size_t clip, std::size_t event);

// Plays an animator controller on its object's hierarchy. Each frame, in the animation step
// (after Update, before LateUpdate):
//   1. unless a blend is running, the first transition whose conditions hold (any-state ones
//      first, then the current state's, in file order) and whose exit time has come is taken;
//      the triggers its conditions read are consumed (reset);
//   2. the state's clip advances by dt × state speed × `speed`; every event whose time playback
//      passes is called, once per pass (a looping clip passes its events again on every round,
//      a long frame calls every event it passes, in order), as GameObject::CallOperation on this
//      object, so an event reaches each behaviour here that declares that operation;
//   3. the tracks are written to the child transforms: the clip's pose, blended from the previous
//      state's over the transition's duration; a part the clip does not animate returns to the
//      pose it had when the animator bound its controller.
// Parameters are set by name from game code; a name the controller does not declare (or a
// type that does not match) is logged once per name and ignored. A trigger stays set until a
// transition consumes it.
class Animator : public Behaviour {
public:
    AssetRef<AnimatorController> controller;  // an animation controller name in data; nothing plays without one
    float speed = 1.0f;                // multiplies every state's speed; 0 holds the pose

    void SetInteger(std::string_view parameter, int value);
    void SetBool(std::string_view parameter, bool value);
    void SetTrigger(std::string_view parameter);
    void ResetTrigger(std::string_view parameter);
    int GetInteger(std::string_view parameter) const;
    bool GetBool(std::string_view parameter) const;

    // The current state's name ("" without a controller) and how far its clip has played
    // (1 = once through; it keeps growing on a loop).
    const std::string& currentState() const;
    float normalizedTime() const;
    bool isBlending() const { return blendDuration_ > 0.0f; }
    // Jumps to a state at once (no blend); false when there is no such state.
    bool Play(std::string_view state);
    // Binds (or rebinds, after the controller or the hierarchy changed) the tracks to transforms.
    void Rebind();

    // The animation step's own: one frame of `dt` seconds.
    void Step(float dt);

    static void Reflect(TypeDecl& d);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        Handle<Transform> target;
        AnimationClip::Property property = AnimationClip::Property::Position;
        Vector3 restVector;
        Quaternion restRotation;
    };
    struct Pose {
        std::vector<Vector3> vectors;
        std::vector<Quaternion> rotations;
    };
    int Parameter(std::string_view name, AnimatorController::ParamType type) const;
    bool Holds(const AnimatorController::Transition& t) const;
    void Take(const AnimatorController::Transition& t);
    void Enter(int state, float blend);
    void FireEvents(const AnimationClip& clip, float from, float to);
    void Sample(int state, float time, Pose& pose) const;
    void Write();
    void BindEvents();

    AnimatorControllerPtr bound_;
    std::vector<int> values_;  // by parameter
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> clipBindings_;  // per clip, per track: index into bindings_
    int state_ = -1;
    float time_ = 0.0f;  // seconds into the state's clip, unwrapped
    int previous_ = -1;
    float previousTime_ = 0.0f;
    float blendDuration_ = 0.0f;
    float blendElapsed_ = 0.0f;
    bool fresh_ = false;  // the state began this frame: an event at its very start counts
    std::vector<std::vector<OperationArg>> eventArgs_;  // per clip, per event
    Pose poseA_, poseB_;
    mutable std::vector<std::string> warned_;
    bool listed_ = false;
};

} // namespace engine
