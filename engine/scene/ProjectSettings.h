#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Names the project gives to tags, layers and scenes (read from assets/project.json by the data
// loader; a world is made with them).
struct ProjectSettings {
    std::string assetsDir = "assets";
    std::vector<std::string> tags{"Untagged"};  // index = tag id; 0 is "Untagged"
    std::array<std::string, 32> layers{"Default"};
    std::vector<std::string> scenes;  // build index -> file, relative to assetsDir

    int TagId(std::string_view tag) const;       // -1 when unknown
    int LayerIndex(std::string_view layer) const;  // -1 when unknown
};

} // namespace engine
