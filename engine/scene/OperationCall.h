#pragma once
#include <string>
#include <variant>

#include "engine/scene/Handle.h"

namespace engine {

class GameObject;

// The argument a button or an animation event passes to an operation.
using OperationArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* ArgKindName(ArgKind kind);
inline ArgKind ArgKindOf(const OperationArg& arg) { return static_cast<ArgKind>(arg.index()); }

// A call of a named public operation on an object: what a button's onClick holds. A field kind:
// in data {"target": "Manager", "operation": "LoadStage", "argument": 2}, checked at load against
// the operations the target's components declare (name and argument kind).
struct OperationCall {
    Handle<GameObject> target;
    std::string operation;
    OperationArg argument;

    // Calls the operation on every component of the target that declares it; nothing when the
    // target has gone.
    void Invoke() const;
};

} // namespace engine
