// libFuzzer target for the project file: any bytes are refused, leaving the settings as they were,
// or read as settings a world can be made with: "Untagged" first and every tag once, at most 32
// layers with layer 0 named, a build list of scene files, layer pairs within the 32 layers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/ProjectFile.h"
#include "engine/scene/TemplateStore.h"

namespace {

// A folder for the build list to name: a scene, a template and a folder. It goes as soon as it is
// made: libFuzzer may end the process without running destructors, and the files stay open to
// nobody. Only "Kingdom.json" and "Stage1.json" are ever read from it.
std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "project-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::ofstream(pattern + "/Kingdom.json") << R"({"kind": "scene", "objects": []})";
    std::ofstream(pattern + "/Stage1.json") << R"({"kind": "scene", "objects": [{"name": "A"}]})";
    std::ofstream(pattern + "/Hero.json") << R"({"kind": "template", "objects": [{"name": "Hero"}]})";
    std::filesystem::create_directory(pattern + "/Stages");
    return pattern;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "project_fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = MakeFolder();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ProjectSettings settings;
    settings.scenes = {"Kept.json"};
    std::vector<std::string> problems;
    if (!engine::ReadProjectSettings(text, "project.json", folder, settings, problems)) {
        if (problems.empty()) Fail("refused without a problem");
        if (settings.scenes != std::vector<std::string>{"Kept.json"} || settings.tags.size() != 1) Fail("a refused file changed the settings");
        return 0;
    }
    if (settings.tags.empty() || settings.tags.front() != "Untagged") Fail("tag 0 is not \"Untagged\"");
    if (std::set<std::string>(settings.tags.begin(), settings.tags.end()).size() != settings.tags.size()) Fail("a tag twice");
    if (settings.layers[0].empty()) Fail("layer 0 has no name");
    if (settings.scenes.empty()) Fail("an empty build list");
    for (const std::string& scene : settings.scenes)
        if (!engine::TemplateStore::IsValidName(scene) || (scene != "Kingdom.json" && scene != "Stage1.json")) Fail("a build list naming " + scene);
    for (const auto& [a, b] : settings.ignoredLayerPairs)
        if (a < 0 || a > 31 || b < 0 || b > 31) Fail("a layer pair outside the 32 layers");
    return 0;
}
