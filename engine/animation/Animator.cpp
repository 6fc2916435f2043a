/*
 * Plays an animator controller on a game object: it runs a state machine over clips, calls the
 * clips' events as operations on the object and writes the blended pose to transforms. Rebind
 * resolves tracks and events against this object into tables indexed like the controller's clips,
 * and the other methods use those indices unchecked. Step then goes through transitions, time and
 * events, and pose, in that order. Parameters of all kinds are ints in values_, written by the
 * setters, tested by Holds and, for triggers, cleared by Take. Play, Take and Rebind all start a
 * state through Enter.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// currentState returns a reference, so its empty answer needs a string that outlives the call.
const std::string NoState;
using ParamType = AnimatorController::ParamType;
using Mode = AnimatorController::Mode;
} // namespace

void Animator::Reflect(TypeDecl& d) {
    d.Field("controller", &Animator::controller).Optional();
    d.Field("speed", &Animator::speed);
}

void Animator::Awake() { Rebind(); }

// listed_ records that the system really took this animator, which prevents a second Add. With no
// current system it stays false, and a later OnEnable tries again.
void Animator::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current(); system && !listed_) {
        system->Add(*this);
        listed_ = true;
    }
}

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Current(); system && listed_) system->Remove(*this);
    // Cleared even when the system has already gone, so that the next OnEnable can join whichever
    // one is current then.
    listed_ = false;
}

// Starts over with the current controller: parameters return to their defaults and play begins at
// the entry state. Paths are looked up and rest values read from the transforms as they are now,
// so children added later stay unbound until the next call. Without a controller, state_ stays -1
// and Step does nothing.
void Animator::Rebind() {
    bound_ = controller.shared();
    bindings_.clear();
    clipBindings_.clear();
    values_.clear();
    state_ = -1;
    previous_ = -1;
    blendDuration_ = 0.0f;
    if (!bound_) return;
    for (const auto& p : bound_->parameters) values_.push_back(p.defaultValue);
    std::vector<std::string> missing;
    for (const AnimationClip& clip : bound_->clips) {
        // One list per clip with one entry per track, in the clip's order, because Sample pairs
        // them by position.
        std::vector<int>& indices = clipBindings_.emplace_back();
        for (const AnimationClip::Track& track : clip.tracks) {
            Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
            if (!target) {
                if (std::find(missing.begin(), missing.end(), track.path) == missing.end()) missing.push_back(track.path);
                // A placeholder for the missing target keeps later tracks lined up; Sample skips
                // negative entries.
                indices.push_back(-1);
                continue;
            }
            // Clips that animate the same property of the same transform share one binding. If two
            // clips both rotate "Arm", they write the same slot, which lets Write blend one into
            // the other. Arm's position would be a separate binding.
            auto same = [&](const Binding& b) { return b.target.Get() == target && b.property == track.property; };
            auto it = std::find_if(bindings_.begin(), bindings_.end(), same);
            if (it == bindings_.end()) {
                // The rest vector is the scale or the position, depending on the property. A
                // rotation binding also gets the position, but Write does not use it.
                bindings_.push_back({Handle<Transform>(target), track.property, track.property == AnimationClip::Property::Scale
                                                                                     ? target->localScale()
                                                                                     : target->localPosition(),
                                     target->localRotation()});
                it = bindings_.end() - 1;
            }
            indices.push_back(static_cast<int>(it - bindings_.begin()));
        }
    }
    for (const std::string& path : missing)
        Debug::LogWarning(bound_->file + ": animator controller '" + bound_->name() + "' animates '" + path + "', which '" +
                          gameObject().name() + "' does not have below it; that track is skipped");
    BindEvents();
    // Both poses get their full size here, one slot per binding, so Sample can fill them by index
    // each frame without resizing.
    poseA_.vectors.assign(bindings_.size(), Vector3::zero);
    poseA_.rotations.assign(bindings_.size(), Quaternion::identity);
    poseB_ = poseA_;
    Enter(bound_->entry, 0.0f);
}

namespace {

// The field name ends up after the event's path in the logged error, so it must be the JSON key at
// fault, such as "argument".
BoundEvent Fault(const char* field, std::string expected) { return {OperationArg(), EventFault{field, std::move(expected)}}; }

} // namespace

// Finds the operation and converts the event's text to the kind of argument it takes. The first
// component whose type declares the operation decides that kind. A mismatch comes back as a fault
// for the caller to report; nothing is logged here.
BoundEvent BindEvent(const GameObject& object, const AnimationClip::Event& event) {
    const OperationInfo* op = nullptr;
    for (std::size_t i = 0; i < object.componentCount() && !op; ++i)
        if (const TypeInfo* type = object.componentAt(i).type()) op = type->FindOperation(event.operation);
    if (!op) return Fault("operation", "an operation of a behaviour on this object expected; none declares '" + event.operation + "'");
    const std::string& text = event.argument;
    char* end = nullptr;
    switch (op->arg) {
    case ArgKind::None:
        if (text.empty()) return {};
        return Fault("argument", "none expected; '" + event.operation + "' takes no argument");
    case ArgKind::String: return {OperationArg(text), {}};
    case ArgKind::Bool:
        if (text == "true" || text == "false") return {OperationArg(text == "true"), {}};
        break;
    case ArgKind::Int: {
        const long v = std::strtol(text.c_str(), &end, 10);
        // The whole text must be a number: "12" passes and "12x" stops at the x. Empty text needs
        // its own test, because strtol then leaves end on the terminator, just as a full match
        // does.
        if (!text.empty() && *end == '\0') return {OperationArg(static_cast<int>(v)), {}};
        break;
    }
    case ArgKind::Float: {
        const float v = std::strtof(text.c_str(), &end);
        if (!text.empty() && *end == '\0') return {OperationArg(v), {}};
        break;
    }
    }
    return Fault("argument", std::string(ArgKindName(op->arg)) + " expected for '" + event.operation + "'");
}

// Gives the place in the controller's JSON, for instance $.clips[0].events[2] after the file name,
// counting from zero.
std::string EventPath(const AnimatorController& controller, std::size_t clip, std::size_t event) {
    return controller.file + ": $.clips[" + std::to_string(clip) + "].events[" + std::to_string(event) + "]";
}

// Each event's operation must be declared by a behaviour of this object; its argument is read
// once, as the kind that operation takes.
void Animator::BindEvents() {
    eventArgs_.clear();
    for (std::size_t c = 0; c < bound_->clips.size(); ++c) {
        std::vector<OperationArg>& args = eventArgs_.emplace_back();
        for (std::size_t e = 0; e < bound_->clips[c].events.size(); ++e) {
            BoundEvent event = BindEvent(gameObject(), bound_->clips[c].events[e]);
            if (!event.bound())
                Debug::LogError(EventPath(*bound_, c, e) + "." + event.fault.field + ": " + event.fault.expected +
                                " (Animator on '" + gameObject().name() + "', controller '" + bound_->name() + "')");
            // Added for a faulty event too, since FireEvents finds the argument by the event's
            // position in its clip.
            args.push_back(std::move(event.argument));
        }
    }
}

// Returns the parameter's index only if both name and type match, otherwise -1. The warning is
// given once per name, so a call repeated every frame does not flood the log.
int Animator::Parameter(std::string_view name, ParamType type) const {
    const int index = bound_ ? bound_->FindParameter(name) : -1;
    if (index >= 0 && bound_->parameters[static_cast<std::size_t>(index)].type == type) return index;
    const std::string key(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        // The order must match the enumerators of ParamType, whose value is the index.
        static const char* typeNames[] = {"int", "bool", "trigger"};
        Debug::LogWarning("Animator on '" + gameObject().name() + "': no " + typeNames[static_cast<int>(type)] +
                          " parameter '" + key + "' in " + (bound_ ? "controller '" + bound_->name() + "'" : "its missing controller") +
                          "; the call is ignored");
    }
    return -1;
}

void Animator::SetInteger(std::string_view parameter, int value) {
    if (const int i = Parameter(parameter, ParamType::Int); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
void Animator::SetBool(std::string_view parameter, bool value) {
    if (const int i = Parameter(parameter, ParamType::Bool); i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}
// A trigger is an int set to 1. It stays set over any number of steps until a transition that
// tests it is taken, ResetTrigger is called or Rebind restores the defaults.
void Animator::SetTrigger(std::string_view parameter) {
    if (const int i = Parameter(parameter, ParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view parameter) {
    if (const int i = Parameter(parameter, ParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}
int Animator::GetInteger(std::string_view parameter) const {
    const int i = Parameter(parameter, ParamType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0;
}
bool Animator::GetBool(std::string_view parameter) const {
    const int i = Parameter(parameter, ParamType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

const std::string& Animator::currentState() const {
    return bound_ && state_ >= 0 ? bound_->states[static_cast<std::size_t>(state_)].name : NoState;
}

float Animator::normalizedTime() const {
    if (!bound_ || state_ < 0) return 0.0f;
    return time_ / bound_->clips[static_cast<std::size_t>(bound_->states[static_cast<std::size_t>(state_)].clip)].length;
}

// Cuts to the state without a blend and restarts it if it is already playing. Parameters are left
// alone. The result is false for an unknown state or when there is no controller.
bool Animator::Play(std::string_view state) {
    const int index = bound_ ? bound_->FindState(state) : -1;
    if (index < 0) return false;
    Enter(index, 0.0f);
    return true;
}

void Animator::Enter(int state, float blend) {
    // The outgoing state and its time must be saved before the lines below overwrite them. With no
    // blend nothing is kept, and the new state shows at full weight at once.
    previous_ = blend > 0.0f ? state_ : -1;
    previousTime_ = time_;
    state_ = state;
    time_ = 0.0f;
    blendDuration_ = previous_ >= 0 ? blend : 0.0f;
    blendElapsed_ = 0.0f;
    // Tells the next FireEvents to include its starting moment, so an event at time 0 is not
    // missed.
    fresh_ = true;
}

// All conditions must hold. A negative exitTime means there is none, so a transition with neither
// an exit time nor conditions holds at once.
bool Animator::Holds(const AnimatorController::Transition& t) const {
    if (t.exitTime >= 0.0f && normalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const int v = values_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case Mode::Equals: ok = v == c.value; break;
        case Mode::NotEquals: ok = v != c.value; break;
        case Mode::Greater: ok = v > c.value; break;
        case Mode::Less: ok = v < c.value; break;
        case Mode::If: ok = v != 0; break;
        case Mode::IfNot: ok = v == 0; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(const AnimatorController::Transition& t) {
    // Only the triggers this transition tests are used up; others that are set remain for later
    // transitions.
    for (const auto& c : t.conditions)
        if (bound_->parameters[static_cast<std::size_t>(c.parameter)].type == ParamType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)] = 0;
    Enter(t.to, t.duration);
}

// Calls the events in the span after from, up to and including to. Steps 0 to 0.5 and 0.5 to 1
// share an edge, and an event at 0.5 fires in the first alone. The start counts too on the first
// step of a state. If time stood still or ran backwards, nothing fires.
void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    if (clip.events.empty() || to <= from) return;
    const bool inclusive = fresh_;
    const auto passes = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
    if (!clip.loop) {
        // The index into eventArgs_ comes from pointer differences, so clip and e must refer to
        // the elements inside bound_ and never to copies.
        for (const auto& e : clip.events)
            if (passes(e.time)) gameObject().CallOperation(e.operation, eventArgs_[&clip - bound_->clips.data()][&e - clip.events.data()]);
        return;
    }
    // Time is not wrapped, so each loop touched is checked with its own offset. With a length of 1
    // and a step from 0.9 to 2.1, k runs from 0 to 2, and an event at 0.5 fires once, at 1.5.
    const auto first = static_cast<long>(std::floor(from / clip.length));
    // Looks at nine loops at most, which bounds the calls when a long step meets a very short
    // clip.
    const auto last = std::min(static_cast<long>(std::floor(to / clip.length)), first + 8);
    for (long k = first; k <= last; ++k)
        for (const auto& e : clip.events)
            if (passes(static_cast<float>(k) * clip.length + e.time))
                gameObject().CallOperation(e.operation, eventArgs_[&clip - bound_->clips.data()][&e - clip.events.data()]);
}

void Animator::Step(float dt) {
    // Picks up a controller replaced since the last step, before any index into the old one is
    // used.
    if (bound_ != controller.shared()) Rebind();
    if (!bound_ || state_ < 0) return;
    // 1. transitions
    if (blendDuration_ <= 0.0f) {
        // Reached only when no blend is running, so transitions wait for the current one to
        // finish. At most one is taken per step.
        const AnimatorController::Transition* taken = nullptr;
        // Any-state transitions come before the state's own, and the first that holds wins. One
        // leading to the current state needs toSelf, or it would restart that state for as long as
        // its conditions held.
        for (const auto& t : bound_->anyState)
            if ((t.to != state_ || t.toSelf) && Holds(t)) {
                taken = &t;
                break;
            }
        if (!taken)
            for (const auto& t : bound_->states[static_cast<std::size_t>(state_)].transitions)
                if (Holds(t)) {
                    taken = &t;
                    break;
                }
        if (taken) Take(*taken);
    }
    // 2. time and events
    const AnimatorController::State& state = bound_->states[static_cast<std::size_t>(state_)];
    // Looked up after the transition, so a state just entered already advances in this step.
    const AnimationClip& clip = bound_->clips[static_cast<std::size_t>(state.clip)];
    const float from = time_;
    time_ += dt * state.speed * speed;
    FireEvents(clip, from, time_);
    fresh_ = false;
    if (previous_ >= 0) {
        // The outgoing state keeps moving while it fades, but its events no longer fire.
        previousTime_ += dt * bound_->states[static_cast<std::size_t>(previous_)].speed * speed;
        // The blend runs on plain dt, so neither the state's speed nor the animator's changes its
        // length.
        blendElapsed_ += dt;
        if (blendElapsed_ >= blendDuration_) {
            previous_ = -1;
            blendDuration_ = 0.0f;
        }
    }
    // 3. pose
    Write();
}

void Animator::Sample(int state, float time, Pose& pose) const {
    const auto& s = bound_->states[static_cast<std::size_t>(state)];
    const AnimationClip& clip = bound_->clips[static_cast<std::size_t>(s.clip)];
    // A looping clip wraps: time 5 with length 2 gives 5 - 2 * 2 = 1. Any other clip holds its
    // last moment.
    const float t = clip.loop ? time - std::floor(time / clip.length) * clip.length : std::min(time, clip.length);
    // Starts from the rest pose, so whatever this clip does not animate returns to rest instead of
    // keeping what another clip left there.
    for (std::size_t b = 0; b < bindings_.size(); ++b) {
        pose.vectors[b] = bindings_[b].restVector;
        pose.rotations[b] = bindings_[b].restRotation;
    }
    const std::vector<int>& indices = clipBindings_[static_cast<std::size_t>(s.clip)];
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const int b = indices[i];
        if (b < 0) continue;
        const AnimationClip::Track& track = clip.tracks[i];
        if (track.property == AnimationClip::Property::Rotation) pose.rotations[static_cast<std::size_t>(b)] = track.SampleRotation(t);
        else pose.vectors[static_cast<std::size_t>(b)] = track.SampleVector(t);
    }
}

void Animator::Write() {
    Sample(state_, time_, poseA_);
    float w = 1.0f;
    if (previous_ >= 0 && blendDuration_ > 0.0f) {
        Sample(previous_, previousTime_, poseB_);
        const float u = std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
        // Smoothstep, which eases the blend in and out: a quarter of the way through, the weight
        // is 0.0625 * 2.5, about 0.16, and halfway it is 0.5.
        w = u * u * (3.0f - 2.0f * u);
    }
    for (std::size_t b = 0; b < bindings_.size(); ++b) {
        Transform* t = bindings_[b].target.Get();
        // The transform may have been destroyed since Rebind; its binding stays in place so that
        // the indices remain valid.
        if (!t) continue;
        switch (bindings_[b].property) {
        case AnimationClip::Property::Position:
            // At full weight poseA_ is written directly, because poseB_ is sampled only during a
            // blend and may hold an old pose.
            t->SetLocalPosition(w >= 1.0f ? poseA_.vectors[b] : Vector3::LerpUnclamped(poseB_.vectors[b], poseA_.vectors[b], w));
            break;
        case AnimationClip::Property::Scale:
            t->SetLocalScale(w >= 1.0f ? poseA_.vectors[b] : Vector3::LerpUnclamped(poseB_.vectors[b], poseA_.vectors[b], w));
            break;
        case AnimationClip::Property::Rotation:
            t->SetLocalRotation(w >= 1.0f ? poseA_.rotations[b] : Quaternion::Slerp(poseB_.rotations[b], poseA_.rotations[b], w));
            break;
        }
    }
}

} // namespace engine
