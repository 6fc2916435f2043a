#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/app/RunLoop.h"

namespace engine {

struct ProjectSettings;
class TouchPilot;
class Window;
class World;

// What the game tells the engine about itself.
struct AppInfo {
    std::string title;       // shown to the player
    std::string folderName;  // the data folder's name under $XDG_DATA_HOME or ~/.local/share
    std::string version;
    std::string assetsDir;   // where project.json, scenes/ and templates/ live
    // Fonts the screens use besides the default one, and the signs beyond ASCII their labels
    // show: in a window, the glyphs of these and of the default font are baked on threads of
    // their own while the window opens and the first scene loads, so that no frame waits for one.
    std::vector<std::string> fonts;
    std::u32string glyphs;
};

// The command line, as parsed.
struct AppOptions {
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

using ReportSections = std::vector<std::pair<std::string, std::function<ReportSection()>>>;
using ReportValues = std::vector<std::pair<std::string, std::function<ReportValue()>>>;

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
    void OnWorldReady(std::function<void()> callback) { onWorldReady_ = std::move(callback); }
    // What plays the run for --autopilot: made once the world is ready, asked for touches every
    // frame. Without one, --autopilot is refused.
    void SetPilot(std::function<std::unique_ptr<TouchPilot>()> make) { makePilot_ = std::move(make); }

    int Run(int argc, const char* const* argv);

private:
    // The exit status when the command line already decided the run (help, version, a bad flag).
    std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options) const;
    int CheckFiles(const ProjectSettings& settings, const std::vector<std::string>& files);
    int EditFiles(const ProjectSettings& settings, const std::vector<std::string>& files);
    int BakeNavmeshes(const ProjectSettings& settings, const std::vector<std::string>& files);
    int Play(const ProjectSettings& settings, const AppOptions& options);
    // The window of a run that is not headless; nullptr (with the reason printed) when none opens.
    // `saving` false: the title says that progress is not saved.
    std::unique_ptr<Window> OpenWindow(const AppOptions& options, bool saving) const;

    AppInfo info_;
    ReportSections sections_;
    ReportValues values_;
    std::function<void()> onWorldReady_;
    std::function<std::unique_ptr<TouchPilot>()> makePilot_;
};

} // namespace engine
