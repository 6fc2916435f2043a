#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The floors, lowest first: a folder includes only itself and the floors below it. Folders that
// share a floor stand side by side and include nothing of each other. The engine knows nothing of
// the game; the game's own files outside its folders (the type list, the report, main) are its top.
const std::vector<std::vector<std::string>> kFloors = {
    {"engine/core"}, {"engine/math"}, {"engine/scene"}, {"engine/storage"}, {"engine/data"}, {"engine/physics"},
    {"engine/navigation"}, {"engine/render"}, {"engine/ui"}, {"engine/input"}, {"engine/audio"}, {"engine/animation"},
    {"engine/camera"}, {"engine/app"},
    {"game/core"}, {"game/services"}, {"game/stage"}, {"game/player"}, {"game/enemies", "game/course", "game/kingdom"},
    {"game/pilot"}, {"game"}};
// The engine's own headers: game code reaches the world through GameObject.h, SceneManager.h and
// the modules' faces.
const std::vector<std::string> kEngineOnly = {"engine/scene/World.h", "engine/scene/FrameSystem.h", "engine/scene/SceneSource.h",
                                              "engine/scene/TemplateStore.h"};

// The folder a source path stands in, as the floors name it: "engine/physics", "game/player", or
// "game" for the game's top files.
std::string RoomOf(const std::string& path) {
    const std::size_t top = path.find('/');
    if (top == std::string::npos) return path;
    const std::size_t next = path.find('/', top + 1);
    if (next == std::string::npos) return path.substr(0, top);
    return path.substr(0, next);
}

long FloorOf(const std::string& room) {
    for (std::size_t floor = 0; floor < kFloors.size(); ++floor)
        if (std::count(kFloors[floor].begin(), kFloors[floor].end(), room) > 0) return static_cast<long>(floor);
    return -1;
}

// Why `file` may not include `target` (both relative to the source root); empty when it may.
std::string Breach(const std::string& file, const std::string& target) {
    const std::string from = RoomOf(file), to = RoomOf(target);
    const long fromFloor = FloorOf(from), toFloor = FloorOf(to);
    if (fromFloor == -1) return file + " is in no floor";
    if (toFloor == -1) return file + " includes " + target + ", which is in no floor";
    if (toFloor > fromFloor) return file + " includes " + target + " from a floor above";
    if (toFloor == fromFloor && from != to) return file + " includes " + target + " from " + to + ", which stands beside " + from;
    return "";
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
    ASSERT_GT(includes.size(), 50u) << "the sources were not found under " << SOURCE_DIR;
    for (const Include& i : includes) {
        if (i.angled) continue;
        EXPECT_EQ(Breach(i.file, i.target), "");
    }
}

// The check itself: an include planted in the wrong place is caught, whichever way it runs.
TEST(FloorsTest, AnIncludeUpwardOrSidewaysIsABreach) {
    const struct {
        const char* file;
        const char* target;
        bool breach;
    } cases[] = {
        {"game/player/Player.cpp", "game/stage/GameCanvas.h", false},
        {"game/course/Orb.cpp", "game/course/SpawnerPowerUps.h", false},
        {"game/pilot/Autopilot.cpp", "engine/ui/Button.h", false},
        {"game/main.cpp", "game/kingdom/Castle.h", false},
        {"engine/physics/Rigidbody.cpp", "engine/scene/Transform.h", false},
        {"game/stage/Manager.cpp", "game/player/Player.h", true},
        {"game/core/IHero.h", "game/player/Player.h", true},
        {"game/services/ManagerAudio.cpp", "game/GameTypes.h", true},
        {"game/course/Orb.cpp", "game/enemies/Enemy.h", true},
        {"game/kingdom/Castle.cpp", "game/course/Orb.h", true},
        {"engine/app/App.cpp", "game/core/Macros.h", true},
        {"engine/physics/Rigidbody.cpp", "engine/render/Mesh.h", true},
        {"game/lobby/Lobby.cpp", "game/core/Macros.h", true},
        {"game/core/Macros.cpp", "tools/Macros.h", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Breach(c.file, c.target).empty(), !c.breach) << c.file << " -> " << c.target;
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
