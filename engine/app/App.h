#pragma once
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// What the game tells the engine about itself.
struct AppInfo {
    std::string title;       // shown to the player
    std::string folderName;  // the data folder's name under $XDG_DATA_HOME or ~/.local/share
    std::string version;
    std::string assetsDir;   // where project.json, scenes/ and templates/ live
};

using ReportValue = std::variant<int, float, std::string>;
using ReportSection = std::vector<std::pair<std::string, ReportValue>>;

// The executable's life: command line, project settings, save store, world, frame loop, report.
// Exit status: 0 when the run (or every checked file) was fine, 1 when a file was refused or the
// report could not be written, 2 for a bad command line.
class App {
public:
    explicit App(AppInfo info);

    // A named group of values for the run report, read when the run ends.
    void AddReportSection(std::string name, std::function<ReportSection()> read);
    // Called once the world exists and before the first scene loads (the game's own set-up).
    void OnWorldReady(std::function<void()> callback) { onWorldReady_ = std::move(callback); }

    int Run(int argc, const char* const* argv);

private:
    AppInfo info_;
    std::vector<std::pair<std::string, std::function<ReportSection()>>> sections_;
    std::function<void()> onWorldReady_;
};

} // namespace engine
