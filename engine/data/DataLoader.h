#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneSource.h"

namespace engine {

class World;

// The one place where scene and template JSON is read. A file is checked as a whole before
// anything of it reaches the world: a refused file changes nothing, and each problem comes back
// as one line "FILE: JSON-PATH: what was expected". Never throws; any input is safe.
//
// It is the worlds' SceneSource (Shared(), given to a world by engine::data::Install).
class DataLoader final : public SceneSource {
public:
    static DataLoader& Shared();
    std::optional<LoadedFile> ReadFile(World& world, const std::string& path, std::optional<FileKind> expected,
                                       std::vector<std::string>& problems) override {
        return LoadFile(world, path, expected, problems);
    }
    std::optional<LoadedFile> ReadText(World& world, std::string_view text, const std::string& displayName,
                                       std::optional<FileKind> expected, std::vector<std::string>& problems) override {
        return LoadText(world, text, displayName, expected, problems);
    }

    // `expected` empty: the file's own "kind" decides.
    static std::optional<LoadedFile> LoadFile(World& world, const std::string& path,
                                              std::optional<FileKind> expected,
                                              std::vector<std::string>& problems);
    static std::optional<LoadedFile> LoadText(World& world, std::string_view text,
                                              const std::string& displayName,
                                              std::optional<FileKind> expected,
                                              std::vector<std::string>& problems);
    // A file that is one record of fields, {"kind": KIND, "field": value, ...}, such as a sound or an
    // animation controller: each field is read and checked as a component's field is, into `out`
    // (a default-made T with a static Reflect(StructDecl&)). References are not allowed in records.
    // False, with problems, when anything is wrong; `out` may then hold part of the file.
    template <class T>
    static bool LoadRecord(const std::string& path, std::string_view kind, T& out, std::vector<std::string>& problems) {
        return LoadRecordFile(path, kind, FieldTypeOf<T>(), &out, problems);
    }
    template <class T>
    static bool LoadRecord(std::string_view text, const std::string& displayName, std::string_view kind, T& out,
                           std::vector<std::string>& problems) {
        return LoadRecordText(text, displayName, kind, FieldTypeOf<T>(), &out, problems);
    }
    static bool LoadRecordFile(const std::string& path, std::string_view kind, const FieldType& type, void* out,
                               std::vector<std::string>& problems);
    static bool LoadRecordText(std::string_view text, const std::string& displayName, std::string_view kind,
                               const FieldType& type, void* out, std::vector<std::string>& problems);
    // A data file of any kind, as `--check` reads it: a scene or template is loaded into `world`
    // (and handed back in `loaded`, when given, for checks across files), and a record file (the
    // project too) goes to the check its module gave for its "kind". True when nothing is wrong.
    static bool CheckFile(World& world, const std::string& path, std::vector<std::string>& problems,
                          std::optional<LoadedFile>* loaded = nullptr);
    // The "kind" a data file says it is; empty when it cannot be read or says none.
    static std::string KindOf(const std::string& path);
    // How the module that owns a kind of record file ("material", "sound", ...) checks one, so
    // that every file of the assets folder can be checked without running. Replaces a check
    // given before for that kind.
    using RecordCheck = std::function<bool(const std::string& path, std::vector<std::string>& problems)>;
    static void AddRecordCheck(std::string kind, RecordCheck check);

    // Largest file read, in bytes; bigger ones are refused unread.
    static constexpr std::size_t MaxFileBytes = 64u << 20;
    // Deepest parent chain a file may build.
    static constexpr int MaxDepth = 64;
};

namespace data {
// Makes the data loader `world`'s scene source. The app calls it first, before the other modules.
void Install(World& world);
} // namespace data

} // namespace engine
