#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class World;

enum class FileKind { Scene, Template };

// A scene or template file that passed every check: its objects exist, fields set and references
// resolved, but they are not yet part of the world (no Awake, no tag, no update).
struct LoadedFile {
    FileKind kind = FileKind::Scene;
    std::string path;
    std::vector<std::unique_ptr<GameObject>> objects;  // file order
    // The object each entry of the file's "objects" made, in file order (for an entry that places
    // a template, the copy's root): what tools that write the file back start from.
    std::vector<GameObject*> entries;
};

// Where a world gets its scene and template files from, checked as a whole. The data loader is
// the one implementation (engine::data::Install gives it to a world); the world itself never reads
// a file. Each problem is appended as one line "FILE: JSON-PATH: what was expected". Never throws.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // The checked file at `path`; nullopt, with its problems appended, when it is refused.
    // `expected` empty: the file's own "kind" decides.
    virtual std::optional<LoadedFile> ReadFile(World& world, const std::string& path, std::optional<FileKind> expected,
                                               std::vector<std::string>& problems) = 0;
    // The same for text already in memory; `displayName` stands for the file in problems.
    virtual std::optional<LoadedFile> ReadText(World& world, std::string_view text, const std::string& displayName,
                                               std::optional<FileKind> expected, std::vector<std::string>& problems) = 0;
};

} // namespace engine
