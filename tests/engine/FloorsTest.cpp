/*
 * Guards the layering of the source tree by reading the include lines of the .h and .cpp files
 * under engine and game as plain text. Includes() walks the folders, ParseInclude() picks each
 * directive apart, and FloorOf() turns a path into its rank in kFloors. The first test compares
 * the ranks at both ends of each quoted include; the second limits what files under game/ may
 * name. Nothing is preprocessed, so an include inside an inactive #if or a block comment counts
 * too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The floors, lowest first: a folder includes only itself and the floors below it.
const std::vector<std::string> kFloors = {"core",   "math", "scene", "storage", "data",      "physics", "navigation", "render",
                                          "ui",     "input", "audio", "animation", "camera", "app",     "game"};
// The engine's own headers: game code reaches the world through GameObject.h, SceneManager.h and
// the modules' faces.
const std::vector<std::string> kEngineOnly = {"engine/scene/World.h", "engine/scene/FrameSystem.h", "engine/scene/SceneSource.h",
                                              "engine/scene/TemplateStore.h"};

// The rank is an index into kFloors. "engine/scene/World.h" drops its first part and gives
// "scene", 2; "game/x.h" gives "game", 14. A folder missing from the list gives -1, so a new
// module must be added to kFloors at its proper height.
long FloorOf(const std::string& path) {
    std::string floor = path.substr(0, path.find('/'));
    if (floor == "engine") {
        const std::string rest = path.substr(path.find('/') + 1);
        floor = rest.substr(0, rest.find('/'));
    }
    const auto it = std::find(kFloors.begin(), kFloors.end(), floor);
    return it == kFloors.end() ? -1 : it - kFloors.begin();
}

struct Include {
    std::string file;  // relative to the source root
    std::string target;
    bool angled;
};

// `#include "x"` or `#include <x>`, spaces allowed around the '#'. Parsed by hand: std::regex
// trips a false maybe-uninitialized warning in g++ 12 under the sanitizers.
std::optional<std::pair<std::string, bool>> ParseInclude(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
    // Anything but a quote or an angle bracket after the word ends the parse, so "#include_next"
    // and an include through a macro are passed over.
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return std::nullopt;
    const bool angled = line[i] == '<';
    const std::size_t end = line.find(angled ? '>' : '"', i + 1);
    if (end == std::string::npos) return std::nullopt;
    return std::make_pair(line.substr(i + 1, end - i - 1), angled);
}

std::vector<Include> Includes() {
    const std::filesystem::path root = SOURCE_DIR;
    std::vector<Include> out;
    for (const char* top : {"engine", "game"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            // Relative with forward slashes, the form FloorOf and the "game/" prefix test expect.
            const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
            std::string line;
            while (std::getline(in, line))
                if (auto parsed = ParseInclude(line)) out.push_back({file, parsed->first, parsed->second});
        }
    return out;
}

TEST(FloorsTest, IncludesRunOnlyDownward) {
    const auto includes = Includes();
    // With no includes found the loop below would check nothing and pass.
    ASSERT_GT(includes.size(), 50u) << "the sources were not found under " << SOURCE_DIR;
    for (const Include& i : includes) {
        if (i.angled) continue;
        const long from = FloorOf(i.file), to = FloorOf(i.target);
        EXPECT_NE(from, -1) << i.file << " is in no floor";
        // Needed beside the comparison below: -1 is lower than any floor and would pass it.
        EXPECT_NE(to, -1) << i.file << " includes " << i.target << ", which is in no floor";
        EXPECT_LE(to, from) << i.file << " includes " << i.target << " from a floor above";
    }
}

TEST(FloorsTest, GameCodeUsesOnlyTheEnginesFaceAndTheStandardLibrary) {
    for (const Include& i : Includes()) {
        if (!i.file.starts_with("game/")) continue;
        if (i.angled) {
            // A standard header is told by its bare name: <vector> passes, while a dot or slash,
            // as in <nlohmann/json.hpp>, fails.
            EXPECT_EQ(i.target.find_first_of("./"), std::string::npos) << i.file << " includes <" << i.target << ">";
            continue;
        }
        EXPECT_TRUE(i.target.starts_with("engine/") || i.target.starts_with("game/")) << i.file << " includes " << i.target;
        EXPECT_EQ(std::count(kEngineOnly.begin(), kEngineOnly.end(), i.target), 0) << i.file << " includes " << i.target;
    }
}

} // namespace
