#pragma once
#include <string>

#include "engine/data/DataLoader.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Writes objects in the data-file format, from the same field declarations the loader reads, so
// what it writes loads back to the same values. References inside the written hierarchy become
// {"object": id}; template roots {"template": name}; anything else is named by its object's name.

// One hierarchy as a whole file of the given kind (a scene of one root, or a template).
std::string WriteFile(const GameObject& root, FileKind kind);
// One component's type and fields, on one line (the debug print).
std::string Describe(const Component& component);
// One object and its components and children, indented (the debug print).
std::string Describe(const GameObject& object);

} // namespace engine
