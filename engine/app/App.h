#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/app/PlaySession.h"
#include "engine/app/RunLoop.h"

namespace engine {

struct ProjectSettings;
class TouchPilot;

// What the game tells the engine about itself.
struct AppInfo {
    std::string title;       // shown to the player
    std::string folderName;  // the data folder's name under $XDG_DATA_HOME or ~/.local/share
    std::string version;
    std::string assetsDir;   // where project.json, scenes/ and templates/ live
};

// The command line, as parsed.
struct AppOptions {
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();  // when Run began
    bool headless = false;
    std::optional<int> scene;
    std::string sceneFile;
    RunLimits limits;
    std::uint64_t seed = 0;
    std::string dataDir;
    std::string report;
    std::vector<std::string> check;
    std::vector<std::string> edit;
    std::vector<std::string> bakeNavmesh;
    bool mute = false;
    std::string window = "540x960";
    int windowWidth = 540, windowHeight = 960;  // from `window`
    bool fullscreen = false;
    std::string input;
    bool autopilot = false;
    std::string record;
    std::string screenshot;
    bool unpaced = false;
    std::string frameLog;  // windowed: one CSV line per frame (times by phase, draw calls)
};

// The executable's life: command line, project settings, save store, world and its modules, the
// run loop, report. Exit status: 0 when the run (or every checked file) was fine, 1 when a file
// was refused or the report could not be written, 2 for a bad command line.
class App {
public:
    explicit App(AppInfo info);

    // A named group of values for the run report, read when the run ends.
    void AddReportSection(std::string name, std::function<ReportSection()> read);
    // One value at the report's top level, read when the run ends.
    void AddReportValue(std::string key, std::function<ReportValue()> read);
    // Called once the world exists and its modules are installed, before the first scene loads
    // (the game's own set-up).
    void OnWorldReady(std::function<void()> callback) { hooks_.onWorldReady = std::move(callback); }
    // What plays the run for --autopilot: made once the world is ready, asked for touches every
    // frame. Without one, --autopilot is refused.
    void SetPilot(std::function<std::unique_ptr<TouchPilot>()> make) { hooks_.makePilot = std::move(make); }

    int Run(int argc, const char* const* argv);

private:
    // The exit status when the command line already decided the run (help, version, a bad flag).
    std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options) const;
    int CheckFiles(const ProjectSettings& settings, const std::vector<std::string>& files);
    int EditFiles(const ProjectSettings& settings, const std::vector<std::string>& files);
    int BakeNavmeshes(const ProjectSettings& settings, const std::vector<std::string>& files);
    // The run itself (engine/app/PlaySession.h), its frames driven by the platform.
    int Play(const ProjectSettings& settings, const AppOptions& options);

    AppInfo info_;
    GameHooks hooks_;
};

} // namespace engine
