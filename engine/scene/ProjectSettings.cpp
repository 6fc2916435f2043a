/*
 * Finds ids by linear search, so the first match wins.
 */
#include "engine/scene/ProjectSettings.h"

namespace engine {

int ProjectSettings::TagId(std::string_view tag) const {
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i] == tag) return static_cast<int>(i);
    return -1;
}

// Unnamed layers are empty strings, so an empty name must not match one.
int ProjectSettings::LayerIndex(std::string_view layer) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty() && layers[i] == layer) return static_cast<int>(i);
    return -1;
}

} // namespace engine
