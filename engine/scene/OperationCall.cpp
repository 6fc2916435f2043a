/*
 * Puts argument kinds into words and runs a stored call while its target exists.
 */
#include "engine/scene/OperationCall.h"

#include "engine/scene/GameObject.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

void OperationCall::Invoke() const {
    if (const GameObject* object = target.Get()) object->CallOperation(operation, argument);
}

} // namespace engine
