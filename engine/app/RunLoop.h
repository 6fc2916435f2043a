#pragma once
#include <optional>

#include "engine/core/Report.h"

namespace engine {

class World;

// When a run stops, whichever limit comes first; neither: until the player (or a signal) stops it.
struct RunLimits {
    std::optional<long long> frames;
    std::optional<double> seconds;  // simulated seconds, finite and not negative
    double fixedDeltaTime = 1.0 / 60.0;  // seconds per frame where frames are not paced by a clock
};

// What a run did, for the run report.
struct RunResult {
    long long frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    bool failed = false;  // something the run was asked for could not be done (a screenshot)
    ReportSection report;  // the loop's own values (frame rate, renderer), at the report's top level
};

// How frames follow one another: stepping a fixed delta as fast as possible (HeadlessLoop), or
// with input from a window and the measured time (WindowLoop). The app picks one loop per run;
// the world, the modules and the report are the same for both. A loop is driven one frame at a
// time (engine/app/FrameDriver.h): natively in a plain loop, in the browser by the page's frames.
class RunLoop {
public:
    virtual ~RunLoop() = default;
    // Steps `world` one frame (the scene is loaded). False, with nothing stepped, once the run is
    // over: a limit reached, the player left, StopRequested() turned true, or the loop failed.
    virtual bool Frame(World& world) = 0;
    // What the run did; once, after Frame said false (or to end it early).
    virtual RunResult Finish(World& world) = 0;
};

// True once SIGINT or SIGTERM arrived during App::Run; every loop checks it once per frame.
bool StopRequested();

} // namespace engine
