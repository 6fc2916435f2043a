#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names the project gives to tags, layers and scenes (read from assets/project.json by the data
// loader; a world is made with them).
struct ProjectSettings {
    std::string assetsDir = "assets";
    std::vector<std::string> tags{"Untagged"};  // index = tag id; 0 is "Untagged"
    std::array<std::string, 32> layers{"Default"};
    std::vector<std::string> scenes;  // build index -> file, relative to assetsDir
    // Pairs of layers whose colliders never touch (no contacts, movers pass through), by number;
    // "ignoreLayerCollisions" in the project file names them.
    std::vector<std::pair<int, int>> ignoredLayerPairs;

    int TagId(std::string_view tag) const;       // -1 when unknown
    int LayerIndex(std::string_view layer) const;  // -1 when unknown
};

} // namespace engine
