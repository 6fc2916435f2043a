#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ProjectSettings.h"

namespace engine {

class StructDecl;

// assets/project.json as data declares it, read by the data loader like any record file.
struct ProjectFile {
    std::vector<std::string> tags;    // besides "Untagged", which is always tag 0
    std::vector<std::string> layers;  // index = layer number, at most 32; "" marks an unused one
    std::vector<std::string> scenes;  // the build list: index = build index, relative to the file's folder
    std::vector<std::vector<std::string>> ignoreLayerCollisions;  // pairs of layer names that never touch

    static void Reflect(StructDecl& d);
};

// Reads the project file at `path` into `settings` (tags, layers, the build list, the layers that
// never touch). The build list must name at least one file, each a scene file in the project
// file's folder. False, with one problem line per fault ("FILE: $.scenes[2]: ..."), when the file
// is refused; `settings` is then left as it was.
bool LoadProjectSettings(const std::string& path, ProjectSettings& settings, std::vector<std::string>& problems);
// The same for text in memory, `displayName` standing for the file; scenes are looked for in `folder`.
bool ReadProjectSettings(std::string_view text, const std::string& displayName, const std::string& folder,
                         ProjectSettings& settings, std::vector<std::string>& problems);

} // namespace engine
