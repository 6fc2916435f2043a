#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class World;

// When a run stops, whichever limit comes first; neither: until the player (or a signal) stops it.
struct RunLimits {
    std::optional<long long> frames;
    std::optional<double> seconds;  // simulated seconds, finite and not negative
    double fixedDeltaTime = 1.0 / 60.0;  // seconds per frame where frames are not paced by a clock
};

using ReportValue = std::variant<int, float, std::string, bool, std::vector<float>, std::vector<std::string>>;
using ReportSection = std::vector<std::pair<std::string, ReportValue>>;

// What a run did, for the run report.
struct RunResult {
    long long frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    bool failed = false;  // something the run was asked for could not be done (a screenshot)
    ReportSection report;  // the loop's own values (frame rate, renderer), at the report's top level
};

// How frames follow one another: stepping a fixed delta as fast as possible (HeadlessLoop), or
// paced to the display with input from a window (the windowed loop of the platform module). The
// app picks one loop per run; the world, the modules and the report are the same for both.
class RunLoop {
public:
    virtual ~RunLoop() = default;
    // Steps `world` until a limit is reached or StopRequested() turns true; the scene is loaded.
    virtual RunResult Run(World& world, const RunLimits& limits) = 0;
};

// True once SIGINT or SIGTERM arrived during App::Run; every loop checks it once per frame.
bool StopRequested();

} // namespace engine
