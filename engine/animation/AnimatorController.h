#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Asset.h"

namespace engine {

class StructDecl;

// A clip: keyframe tracks on child transforms of the animated object, and events. Times in seconds.
class AnimationClip {
public:
    enum class Property { Position, Rotation, Scale };
    struct Track {
        std::string path;  // child below the animator's object ("Body/ArmR"); "" is the object itself
        Property property = Property::Position;
        bool smooth = false;  // eased between keys instead of linear
        std::vector<float> times;
        std::vector<Vector3> values;         // position and scale
        std::vector<Quaternion> rotations;   // rotation keys, from Euler degrees in the file
        Vector3 SampleVector(float t) const;
        Quaternion SampleRotation(float t) const;
    };
    struct Event {
        float time = 0.0f;
        std::string operation;  // called on the animator's object (GameObject::CallOperation)
        std::string argument;   // "" for none, else read as the operation's argument kind
    };

    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<Track> tracks;
    std::vector<Event> events;  // by time
};

// A state machine for animators, shared by every animator that names it. Parameters are ints,
// bools and triggers; a transition leaves its state (or any state) when all its conditions hold
// and, with an exit time, once the state's clip has played that far; then the next state's clip
// blends in over `duration` seconds.
class AnimatorController : public Asset {
public:
    explicit AnimatorController(std::string name) : Asset(std::move(name)) {}

    enum class ParamType { Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        int defaultValue = 0;
    };
    enum class Mode { Equals, NotEquals, Greater, Less, If, IfNot };
    struct Condition {
        int parameter = 0;
        Mode mode = Mode::Equals;
        int value = 0;
    };
    struct Transition {
        int to = 0;
        std::vector<Condition> conditions;
        float exitTime = -1.0f;  // share of the clip (1: its end; 2: twice round); below 0: none
        float duration = 0.1f;   // blend, seconds
        bool toSelf = false;     // an any-state transition may restart the state it leaves
    };
    struct State {
        std::string name;
        int clip = 0;
        float speed = 1.0f;
        std::vector<Transition> transitions;
    };

    std::string file;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyState;  // tried before the current state's own
    std::vector<AnimationClip> clips;
    int entry = 0;

    int FindParameter(std::string_view parameter) const;
    int FindState(std::string_view state) const;

    // assets/animation/NAME.json, checked as a whole: nullptr with one loader line per problem.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path, const std::string& name,
                                                          std::vector<std::string>& problems);
    static std::shared_ptr<const AnimatorController> LoadText(std::string_view text, const std::string& displayName,
                                                              const std::string& name, std::vector<std::string>& problems);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace engine
