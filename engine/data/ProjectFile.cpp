/*
 * Turns a project file into ProjectSettings, either from a path or from text already in memory.
 * DataLoader::LoadRecord first fills a plain ProjectFile, then Settle runs the checks for tags,
 * layers, scenes and layer pairs on a copy of the settings. Each check both reports problems and
 * fills its part of that copy. The copy replaces the caller's settings only when no check found a
 * problem, so a failed load leaves them as they were.
 */
#include "engine/data/ProjectFile.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/WholeFile.h"
#include "engine/data/DataLoader.h"
#include "engine/data/JsonParser.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// The checks below spell these same names in the paths of their messages ("$.tags[2]"), so a
// renamed field has to be renamed there too.
void ProjectFile::Reflect(StructDecl& d) {
    d.Field("tags", &ProjectFile::tags);
    d.Field("layers", &ProjectFile::layers);
    d.Field("scenes", &ProjectFile::scenes);
    d.Field("ignoreLayerCollisions", &ProjectFile::ignoreLayerCollisions);
}

namespace {

constexpr std::size_t MaxTags = 65535;

// Collects the problems of one file in the caller's list, each with file name and JSON path. It
// holds references, so both the name and the list must outlive it.
class Rules {
public:
    Rules(const std::string& file, std::vector<std::string>& problems) : file_(file), problems_(problems), first_(problems.size()) {}
    void Add(const std::string& at, const std::string& expected) { problems_.push_back(file_ + ": " + at + ": " + expected); }
    void Expect(bool holds, const std::string& at, const std::string& expected) {
        if (!holds) Add(at, expected);
    }
    // Compares with the count at construction, so problems that were in the list before don't make
    // this file fail.
    bool None() const { return problems_.size() == first_; }

private:
    const std::string& file_;
    std::vector<std::string>& problems_;
    std::size_t first_;
};

std::string At(const char* list, std::size_t index) { return std::string("$.") + list + "[" + std::to_string(index) + "]"; }

// The kind a data file's text names as its first key ({"kind": "scene", ...), or "" when it
// does not open that way.
std::string_view LeadingKind(std::string_view text) {
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    };
    // Skips white space, then consumes `word` if it comes next; spacing between the tokens
    // therefore doesn't matter.
    const auto take = [&](std::string_view word) {
        skip();
        if (text.substr(i, word.size()) != word) return false;
        i += word.size();
        return true;
    };
    if (!take("{") || !take("\"kind\"") || !take(":") || !take("\"")) return {};
    const std::size_t start = i;
    while (i < text.size() && text[i] != '"' && text[i] != '\\') ++i;
    // A name cut off by the end of the text, or one with an escape in it, counts as not found.
    // SceneFileProblem then reads the whole file and lets the parser decide.
    if (i >= text.size() || text[i] != '"') return {};
    return text.substr(start, i - start);
}

// "" when `scene` is a scene file in `folder`, else what is wrong with it: the game would find it
// only when the build index is first asked for (a dead button in the stage list).
// Every start asks this of each scene of the build list, and stage files are megabytes: a file
// whose text opens with its kind is read that far only (the whole of it is checked when it loads,
// and by --check).
std::string SceneFileProblem(const std::string& folder, const std::string& scene) {
    std::string text;
    const std::string path = folder + "/" + scene;
    if (const std::string expected = ReadFileStart(path, DataLoader::MaxFileBytes, 64, text); !expected.empty())
        return "a scene file expected; '" + scene + "': " + expected;
    if (LeadingKind(text) == "scene") return "";
    // Reached when the opening didn't say "scene": "kind" may stand after other keys, or name
    // something else. Only the full parse can tell these apart and give the kind for the message.
    if (const std::string expected = ReadWholeFile(path, DataLoader::MaxFileBytes, text); !expected.empty())
        return "a scene file expected; '" + scene + "': " + expected;
    json::Document doc;
    std::string error;
    if (!json::Parse(text, doc, error)) return "a scene file expected; '" + scene + "' is no valid JSON (--check it for more)";
    const auto kind = doc.Root().find("kind");
    const std::string_view name = kind ? kind->get_string() : std::string_view();
    if (name == "scene") return "";
    return "a scene file expected; '" + scene + "' is " + (name.empty() ? std::string("no data file of any kind") : "a " + std::string(name));
}

void CheckTags(const ProjectFile& file, Rules& rules, ProjectSettings& out) {
    // "Untagged" always takes index 0 and the file's tags follow: ["Player", "Enemy"] become 1 and
    // 2. A file that lists "Untagged" itself gets the repeated-tag message. The entry also counts
    // towards MaxTags, which leaves 65534 for the file.
    out.tags = {"Untagged"};
    for (std::size_t i = 0; i < file.tags.size(); ++i) {
        const std::string& tag = file.tags[i];
        if (tag.empty()) rules.Add(At("tags", i), "a non-empty tag name expected");
        else if (out.TagId(tag) >= 0) rules.Add(At("tags", i), "a tag not listed before expected");
        else if (out.tags.size() >= MaxTags) rules.Add(At("tags", i), "at most " + std::to_string(MaxTags) + " tags expected");
        else out.tags.push_back(tag);
    }
}

void CheckLayers(const ProjectFile& file, Rules& rules, ProjectSettings& out) {
    rules.Expect(file.layers.size() <= out.layers.size(), "$.layers",
                 "a list of at most " + std::to_string(out.layers.size()) + " layer names expected (index = layer number)");
    // Clears names left from the settings the copy started with, so a shorter list doesn't keep
    // old layers at its end.
    out.layers = {};
    // A list that is too long has been reported but not stopped, so the copy is cut to the slots
    // there are.
    std::copy_n(file.layers.begin(), std::min(file.layers.size(), out.layers.size()), out.layers.begin());
    // Layer 0 has a name even when the file lists no layers or leaves the first one empty.
    if (out.layers[0].empty()) out.layers[0] = "Default";
}

void CheckScenes(const ProjectFile& file, const std::string& folder, Rules& rules, ProjectSettings& out) {
    rules.Expect(!file.scenes.empty(), "$.scenes", "a build list of at least one scene expected (build index 0 opens first)");
    for (std::size_t i = 0; i < file.scenes.size(); ++i) {
        const std::string& scene = file.scenes[i];
        // Checked before the name is joined to the folder, so no file is opened for a name that
        // fails.
        if (!TemplateStore::IsValidName(scene)) {
            rules.Add(At("scenes", i), "a scene file path inside the assets folder expected");
            continue;
        }
        const std::string problem = SceneFileProblem(folder, scene);
        rules.Expect(problem.empty(), At("scenes", i), problem);
    }
    // Takes entries with problems too, which does no harm: Settle drops the whole copy once one is
    // reported. Position in the list is the build index, so the order must be kept.
    out.scenes = file.scenes;
}

void CheckLayerPairs(const ProjectFile& file, Rules& rules, ProjectSettings& out) {
    out.ignoredLayerPairs.clear();
    for (std::size_t i = 0; i < file.ignoreLayerCollisions.size(); ++i) {
        const std::vector<std::string>& pair = file.ignoreLayerCollisions[i];
        if (pair.size() != 2) {
            rules.Add(At("ignoreLayerCollisions", i), "a pair of layer names expected");
            continue;
        }
        // Looks the names up in out.layers, so CheckLayers must have run before; a negative result
        // means no layer has that name.
        const int layers[2] = {out.LayerIndex(pair[0]), out.LayerIndex(pair[1])};
        // Tests both names, so two wrong ones are reported in one go; a wrong second name in the
        // first pair is reported at "$.ignoreLayerCollisions[0][1]".
        for (std::size_t k = 0; k < 2; ++k)
            rules.Expect(layers[k] >= 0, At("ignoreLayerCollisions", i) + "[" + std::to_string(k) + "]",
                         "a layer named in \"layers\" expected, not '" + pair[k] + "'");
        if (layers[0] >= 0 && layers[1] >= 0) out.ignoredLayerPairs.emplace_back(layers[0], layers[1]);
    }
}

bool Settle(const ProjectFile& file, const std::string& displayName, const std::string& folder, ProjectSettings& settings,
            std::vector<std::string>& problems) {
    Rules rules(displayName, problems);
    // Starts from the caller's values, so settings that no check touches carry over.
    ProjectSettings out = settings;
    CheckTags(file, rules, out);
    CheckLayers(file, rules, out);
    CheckScenes(file, folder, rules, out);
    CheckLayerPairs(file, rules, out);
    // Asked only after all four checks, so one load reports the problems of every part and not
    // just the first.
    if (!rules.None()) return false;
    settings = std::move(out);
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path. Without the "." the scene paths built as folder + "/" +
    // scene would start at the file system's root.
    return folder.empty() ? "." : folder;
}

} // namespace

bool LoadProjectSettings(const std::string& path, ProjectSettings& settings, std::vector<std::string>& problems) {
    ProjectFile file;
    // Settle runs only when the record loaded, so the checks never see a half-read ProjectFile.
    return DataLoader::LoadRecord(path, "project", file, problems) && Settle(file, path, FolderOf(path), settings, problems);
}

// Text has no path to take a folder from, so the caller gives the one its scene names are relative
// to; `displayName` serves only for messages here.
bool ReadProjectSettings(std::string_view text, const std::string& displayName, const std::string& folder,
                         ProjectSettings& settings, std::vector<std::string>& problems) {
    ProjectFile file;
    return DataLoader::LoadRecord(text, displayName, "project", file, problems) && Settle(file, displayName, folder, settings, problems);
}

} // namespace engine
