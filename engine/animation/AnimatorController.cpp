/*
 * Turns a controller file into a checked AnimatorController and samples its tracks. The loader
 * fills plain data structs, and Builder then copies them into the final form, replacing names with
 * indices and adding each fault to the caller's problem list. It carries on after a fault so one
 * load can report many, and hands out a controller only if it added none. The playing code
 * therefore relies on valid indices, positive clip lengths and rising key times without testing
 * them again.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/data/DataLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

// The file as the loader reads it; turned into the controller once every field has been checked.
struct TrackData {
    std::string path;
    std::string property = "position";
    std::string curve = "linear";
    std::vector<float> times;
    // Angles for Quaternion::Euler when the property is rotation, otherwise positions or scales as
    // they are.
    std::vector<Vector3> values;
    static void Reflect(StructDecl& d) {
        d.Field("path", &TrackData::path);
        d.Field("property", &TrackData::property);
        d.Field("curve", &TrackData::curve);
        d.Field("times", &TrackData::times);
        d.Field("values", &TrackData::values);
    }
};
struct EventData {
    float time = 0.0f;
    std::string operation;
    // Stays text here. The kind it is read as depends on the operation, which is known only when
    // an Animator binds to an object.
    std::string argument;
    static void Reflect(StructDecl& d) {
        d.Field("time", &EventData::time);
        d.Field("operation", &EventData::operation);
        d.Field("argument", &EventData::argument);
    }
};
struct ClipData {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<TrackData> tracks;
    std::vector<EventData> events;
    static void Reflect(StructDecl& d) {
        d.Field("name", &ClipData::name);
        d.Field("length", &ClipData::length);
        d.Field("loop", &ClipData::loop);
        d.Field("tracks", &ClipData::tracks);
        d.Field("events", &ClipData::events);
    }
};
struct ConditionData {
    std::string parameter;
    std::string mode;  // "" means: equals for ints, true for bools, set for triggers
    // Compared only for int parameters; conditions on bools and triggers do not look at it.
    int value = 0;
    static void Reflect(StructDecl& d) {
        d.Field("parameter", &ConditionData::parameter);
        d.Field("mode", &ConditionData::mode);
        d.Field("value", &ConditionData::value);
    }
};
struct TransitionData {
    std::string to;
    std::vector<ConditionData> conditions;
    // In rounds of the clip, so 1 means played once through; below 0 means none.
    float exitTime = -1.0f;
    // Length of the blend in seconds; 0 switches at once.
    float duration = 0.1f;
    bool toSelf = false;
    static void Reflect(StructDecl& d) {
        d.Field("to", &TransitionData::to);
        d.Field("conditions", &TransitionData::conditions);
        d.Field("exitTime", &TransitionData::exitTime);
        d.Field("duration", &TransitionData::duration);
        d.Field("toSelf", &TransitionData::toSelf);
    }
};
struct StateData {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    std::vector<TransitionData> transitions;
    static void Reflect(StructDecl& d) {
        d.Field("name", &StateData::name);
        d.Field("clip", &StateData::clip);
        d.Field("speed", &StateData::speed);
        d.Field("transitions", &StateData::transitions);
    }
};
struct ParameterData {
    std::string name;
    std::string type = "bool";
    // For a bool or trigger, anything but 0 starts it as true or set.
    int value = 0;
    static void Reflect(StructDecl& d) {
        d.Field("name", &ParameterData::name);
        d.Field("type", &ParameterData::type);
        d.Field("value", &ParameterData::value);
    }
};
struct ControllerData {
    std::vector<ParameterData> parameters;
    // Left empty, the first state in the file is the entry.
    std::string entry;
    std::vector<StateData> states;
    std::vector<TransitionData> anyState;
    std::vector<ClipData> clips;
    static void Reflect(StructDecl& d) {
        d.Field("parameters", &ControllerData::parameters);
        d.Field("entry", &ControllerData::entry);
        d.Field("states", &ControllerData::states);
        d.Field("anyState", &ControllerData::anyState);
        d.Field("clips", &ControllerData::clips);
    }
};

// Builds the place named in a problem: At("$", "clips", 2) gives "$.clips[2]", and calls nest for
// deeper lists.
std::string At(const std::string& base, const char* list, std::size_t i) { return base + "." + list + "[" + std::to_string(i) + "]"; }

// Serves for one Build, which moves the controller out. It keeps references to the file name and
// the problem list, so both must outlive it.
class Builder {
public:
    Builder(const std::string& file, const std::string& name, std::vector<std::string>& problems)
        : file_(file), problems_(problems), first_(problems.size()), controller_(name) {}

    void Problem(const std::string& path, const std::string& what) {
        problems_.push_back(file_ + ": " + path + ": " + what + " (animator controller '" + controller_.name() + "')");
    }
    // Compares with the count at construction, so problems already in the caller's list do not
    // fail this controller.
    bool ok() const { return problems_.size() == first_; }

    AnimatorControllerPtr Build(const ControllerData& data) {
        controller_.file = file_;
        // The order matters: states look up clips, and transitions look up parameters, so both
        // lists are filled before they are needed.
        for (std::size_t i = 0; i < data.parameters.size(); ++i) Parameter(data.parameters[i], At("$", "parameters", i));
        for (std::size_t i = 0; i < data.clips.size(); ++i) Clip(data.clips[i], At("$", "clips", i));
        for (std::size_t i = 0; i < data.states.size(); ++i) {
            const StateData& s = data.states[i];
            const std::string at = At("$", "states", i);
            // The state is not in the list yet, so a match here is an earlier state with the same
            // name.
            if (s.name.empty()) Problem(at + ".name", "a state name expected");
            else if (controller_.FindState(s.name) >= 0) Problem(at + ".name", "a name not used by another state expected");
            AnimatorController::State state;
            state.name = s.name;
            state.speed = s.speed;
            // Written as "not inside the range" so that a NaN is reported too; a plain test for
            // outside would let it through.
            if (!(s.speed >= 0.0f && s.speed <= 100.0f)) Problem(at + ".speed", "a speed from 0 to 100 expected");
            state.clip = ClipIndex(s.clip);
            if (state.clip < 0) Problem(at + ".clip", "no clip named '" + s.clip + "' in this file");
            // Added even when faulty. The transition loop below uses the same index for the data
            // and the built states, and names that exist should not be reported as missing.
            controller_.states.push_back(std::move(state));
        }
        if (data.states.empty()) Problem("$.states", "at least one state expected");
        // Transitions name states, so they are read once every state is known.
        for (std::size_t i = 0; i < data.states.size(); ++i)
            for (std::size_t t = 0; t < data.states[i].transitions.size(); ++t)
                controller_.states[i].transitions.push_back(
                    Transition(data.states[i].transitions[t], At(At("$", "states", i), "transitions", t)));
        for (std::size_t t = 0; t < data.anyState.size(); ++t)
            controller_.anyState.push_back(Transition(data.anyState[t], At("$", "anyState", t)));
        // With no states at all this gives 0, but the problem reported above keeps such a
        // controller from being returned.
        controller_.entry = data.entry.empty() ? 0 : controller_.FindState(data.entry);
        if (controller_.entry < 0) Problem("$.entry", "no state named '" + data.entry + "'");
        if (!ok()) return nullptr;
        return std::make_shared<AnimatorController>(std::move(controller_));
    }

private:
    void Parameter(const ParameterData& p, const std::string& at) {
        AnimatorController::Parameter out;
        out.name = p.name;
        out.defaultValue = p.value;
        if (p.type == "int") out.type = AnimatorController::ParamType::Int;
        else if (p.type == "bool") out.type = AnimatorController::ParamType::Bool;
        else if (p.type == "trigger") out.type = AnimatorController::ParamType::Trigger;
        else Problem(at + ".type", "one of \"int\" \"bool\" \"trigger\" expected");
        if (p.name.empty()) Problem(at + ".name", "a parameter name expected");
        else if (controller_.FindParameter(p.name) >= 0) Problem(at + ".name", "a name not used by another parameter expected");
        // A faulty parameter is added as well, so conditions that name it do not cause a second
        // report.
        controller_.parameters.push_back(std::move(out));
    }

    int ClipIndex(const std::string& clip) const {
        for (std::size_t i = 0; i < controller_.clips.size(); ++i)
            if (controller_.clips[i].name == clip) return static_cast<int>(i);
        return -1;
    }

    void Clip(const ClipData& c, const std::string& at) {
        AnimationClip clip;
        clip.name = c.name;
        clip.length = c.length;
        clip.loop = c.loop;
        if (c.name.empty()) Problem(at + ".name", "a clip name expected");
        else if (ClipIndex(c.name) >= 0) Problem(at + ".name", "a name not used by another clip expected");
        if (!(c.length > 0.0f && c.length <= 600.0f)) Problem(at + ".length", "a length above 0 and at most 600 seconds expected");
        for (std::size_t i = 0; i < c.tracks.size(); ++i) clip.tracks.push_back(Track(c.tracks[i], c.length, At(at, "tracks", i)));
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const EventData& e = c.events[i];
            const std::string eat = At(at, "events", i);
            // The end of the clip is allowed. In a looping clip, such an event falls at the moment
            // the next round starts.
            if (!(e.time >= 0.0f && e.time <= c.length)) Problem(eat + ".time", "a time from 0 to the clip's length expected");
            if (e.operation.empty()) Problem(eat + ".operation", "the name of an operation expected");
            clip.events.push_back({e.time, e.operation, e.argument});
        }
        // FireEvents calls events in list order, so they must be in order of time. The stable sort
        // keeps events that share a time in file order.
        std::stable_sort(clip.events.begin(), clip.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        controller_.clips.push_back(std::move(clip));
    }

    AnimationClip::Track Track(const TrackData& t, float length, const std::string& at) {
        AnimationClip::Track out;
        out.path = t.path;
        if (t.property == "position") out.property = AnimationClip::Property::Position;
        else if (t.property == "rotation") out.property = AnimationClip::Property::Rotation;
        else if (t.property == "scale") out.property = AnimationClip::Property::Scale;
        else Problem(at + ".property", "one of \"position\" \"rotation\" \"scale\" expected");
        if (t.curve == "smooth") out.smooth = true;
        else if (t.curve != "linear") Problem(at + ".curve", "\"linear\" or \"smooth\" expected");
        if (t.times.empty()) Problem(at + ".times", "at least one key time expected");
        if (t.times.size() != t.values.size()) Problem(at + ".values", "one value for each of the " + std::to_string(t.times.size()) + " times expected");
        for (std::size_t i = 0; i < t.times.size(); ++i) {
            const bool inClip = t.times[i] >= 0.0f && t.times[i] <= length;
            // Equal times are refused as well, since Segment divides by the gap between
            // neighbouring keys. For 0, 0.5, 0.5 the report names times[2].
            const bool ascending = i == 0 || t.times[i] > t.times[i - 1];
            if (!inClip || !ascending) {
                Problem(At(at, "times", i), "rising times from 0 to the clip's length expected");
                // One report per track is enough, as a single misplaced key can make those after
                // it look wrong.
                break;
            }
        }
        out.times = t.times;
        // Angles are converted once at load. Only the list that fits the property is filled, so
        // SampleRotation must be used for rotation tracks and SampleVector for the others.
        if (out.property == AnimationClip::Property::Rotation)
            for (const Vector3& e : t.values) out.rotations.push_back(Quaternion::Euler(e));
        else
            out.values = t.values;
        return out;
    }

    AnimatorController::Transition Transition(const TransitionData& t, const std::string& at) {
        AnimatorController::Transition out;
        out.to = controller_.FindState(t.to);
        if (out.to < 0) Problem(at + ".to", "no state named '" + t.to + "'");
        out.exitTime = t.exitTime;
        out.duration = t.duration;
        out.toSelf = t.toSelf;
        if (!(t.duration >= 0.0f && t.duration <= 10.0f)) Problem(at + ".duration", "a blend from 0 to 10 seconds expected");
        if (t.exitTime > 100.0f) Problem(at + ".exitTime", "an exit time of at most 100 (or below 0 for none) expected");
        // A negative exit time and an empty condition list would make Animator::Holds true on
        // every call.
        if (t.conditions.empty() && t.exitTime < 0.0f)
            Problem(at, "conditions or an exit time expected: the transition would be taken at once, every frame");
        for (std::size_t i = 0; i < t.conditions.size(); ++i) {
            const ConditionData& c = t.conditions[i];
            const std::string cat = At(at, "conditions", i);
            AnimatorController::Condition cond;
            cond.parameter = controller_.FindParameter(c.parameter);
            cond.value = c.value;
            if (cond.parameter < 0) {
                Problem(cat + ".parameter", "no parameter named '" + c.parameter + "' is declared");
                // The modes allowed depend on the parameter's type, so without a parameter there
                // is nothing more to check.
                continue;
            }
            using T = AnimatorController::ParamType;
            using M = AnimatorController::Mode;
            const T type = controller_.parameters[static_cast<std::size_t>(cond.parameter)].type;
            // The empty mode maps to equals, so an int condition may give just a parameter and a
            // value.
            static const std::map<std::string, M> intModes{{"", M::Equals}, {"equals", M::Equals}, {"notEquals", M::NotEquals},
                                                           {"greater", M::Greater}, {"less", M::Less}};
            if (type == T::Int) {
                auto it = intModes.find(c.mode);
                if (it == intModes.end()) Problem(cat + ".mode", "one of \"equals\" \"notEquals\" \"greater\" \"less\" expected for an int");
                else cond.mode = it->second;
            } else if (type == T::Bool) {
                if (c.mode == "" || c.mode == "true") cond.mode = M::If;
                else if (c.mode == "false") cond.mode = M::IfNot;
                else Problem(cat + ".mode", "\"true\" or \"false\" expected for a bool");
            } else {
                // A trigger is stored as 0 or 1, so the test for "not 0" serves it as it does a
                // bool.
                cond.mode = M::If;
                if (!c.mode.empty() && c.mode != "set") Problem(cat + ".mode", "\"set\" (or nothing) expected for a trigger");
            }
            out.conditions.push_back(cond);
        }
        return out;
    }

    const std::string& file_;
    std::vector<std::string>& problems_;
    std::size_t first_;
    AnimatorController controller_;
};

// Smoothstep: 0, 0.5 and 1 stay where they are, and 0.25 becomes about 0.16, so movement starts
// and stops gently at each key.
float Ease(float u) { return u * u * (3.0f - 2.0f * u); }

// The key pair around t: index of the later key and the share of the way to it.
std::size_t Segment(const std::vector<float>& times, float t, bool smooth, float& u) {
    // At or before the first key, its value holds. The share of 0 tells the samplers to use the
    // key itself and not to read the one before it, which for index 0 does not exist.
    if (t <= times.front()) {
        u = 0.0f;
        return 0;
    }
    std::size_t i = 1;
    while (i < times.size() && times[i] < t) ++i;
    // Past the last key, its value holds. A track with a single key ends up here for any later
    // time.
    if (i >= times.size()) {
        u = 0.0f;
        return times.size() - 1;
    }
    // With keys at 0, 1 and 2, t = 1.5 gives index 2 and a share of 0.5. Exactly at t = 1 the
    // result is index 1 with a share of 1, which is that key's value.
    u = (t - times[i - 1]) / (times[i] - times[i - 1]);
    if (smooth) u = Ease(u);
    return i;
}

} // namespace

Vector3 AnimationClip::Track::SampleVector(float t) const {
    float u = 0.0f;
    const std::size_t i = Segment(times, t, smooth, u);
    if (u <= 0.0f) return values[i];
    return Vector3::LerpUnclamped(values[i - 1], values[i], u);
}

Quaternion AnimationClip::Track::SampleRotation(float t) const {
    float u = 0.0f;
    const std::size_t i = Segment(times, t, smooth, u);
    // A share of 0 means a held key, so no earlier rotation is read.
    if (u <= 0.0f) return rotations[i];
    return Quaternion::Slerp(rotations[i - 1], rotations[i], u);
}

// Returns the position in `parameters`, or -1. Animator uses the same index for its own list of
// values.
int AnimatorController::FindParameter(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Loads from text already in memory. `displayName` takes the place of the path in problems and in
// the controller's `file`. Null means the record could not be read or a check failed, with the
// builder's reasons added to `problems`.
AnimatorControllerPtr AnimatorController::LoadText(std::string_view text, const std::string& displayName, const std::string& name,
                                                   std::vector<std::string>& problems) {
    ControllerData data;
    if (!DataLoader::LoadRecord(text, displayName, "animator controller", data, problems)) return nullptr;
    Builder builder(displayName, name, problems);
    return builder.Build(data);
}

// The same for a file on disk. The name comes from the caller and not from the file's contents.
AnimatorControllerPtr AnimatorController::Load(const std::string& path, const std::string& name, std::vector<std::string>& problems) {
    ControllerData data;
    if (!DataLoader::LoadRecord(path, "animator controller", data, problems)) return nullptr;
    Builder builder(path, name, problems);
    return builder.Build(data);
}

} // namespace engine
