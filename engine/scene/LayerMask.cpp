/*
 * Looks layer names up in the current world's settings; without a current world a name counts as
 * unknown.
 */
#include "engine/scene/LayerMask.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return World::HasCurrent() ? World::Current().settings().LayerIndex(name) : -1;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Names on layers 0 and 3 give 1 | 8 = 9; repeating a name changes nothing.
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) Debug::LogError("LayerMask::GetMask: the project has no layer '" + std::string(name) + "'; it is left out");
        else mask.value |= 1u << layer;
    }
    return mask;
}

} // namespace engine
