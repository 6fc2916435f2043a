#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/RunLoop.h"

namespace engine {

struct AppOptions;
struct ProjectSettings;
class TouchPilot;

// What the game adds to every run: its report sections and values (read when the run ends), its
// set-up once the world is ready, its pilot.
struct GameHooks {
    std::vector<std::pair<std::string, std::function<ReportSection()>>> sections;
    std::vector<std::pair<std::string, std::function<ReportValue()>>> values;
    std::function<void()> onWorldReady;
    std::function<std::unique_ptr<TouchPilot>()> makePilot;
};

// One run of the game, from its first scene to its report: the window, the save store, the
// outside services, the world with its modules, the pilot and the run loop. It lives on the heap
// so that the browser can drive its frames one at a time (engine/app/FrameDriver.h).
class PlaySession {
public:
    // Everything made and the first scene loaded; nullptr, with the exit status in `status`, when
    // the run cannot start (a script or --record refused: 1, no window: 3, the scene refused: 1).
    static std::unique_ptr<PlaySession> Start(std::string title, std::string folderName, const ProjectSettings& settings,
                                              const AppOptions& options, GameHooks hooks, int& status);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // One frame; false once the run is over (nothing stepped).
    bool Frame();
    // Ends the run: the touches recorded, the report written. The exit status: 0, or 1 when the
    // loop failed, or the touches or the report could not be written.
    int Finish();
    // The report as one line of JSON ("" without --report), once Finish has run.
    const std::string& reportLine() const { return reportLine_; }
    // Where the save store and the analytics queue are kept; "" when none is known.
    const std::string& dataFolder() const { return dataFolder_; }
    // Analytics lines sent so far: a platform that must copy the data folder to lasting storage
    // does so when this grows (the store's writer keeps the saves themselves).
    long long analyticsSent() const;
    // True while a save, or what follows it, is still being kept: where keeping takes turns of
    // the platform's event loop (the browser), the run finishes only once this is false.
    bool savesPending() const;
    // Frames paced to the display: a window's, unless --unpaced (headless frames come as fast as
    // they can).
    bool paced() const;

    struct Parts;

private:
    explicit PlaySession(std::unique_ptr<Parts> parts);
    bool WriteReport(const RunResult& run);

    std::unique_ptr<Parts> parts_;
    std::string reportLine_;
    std::string dataFolder_;
};

} // namespace engine
