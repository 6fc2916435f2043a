/*
 * Runs a session on the calling thread, one frame after another until Frame returns false, then
 * returns what Finish gives. A signal handler here only sets a flag, which HeadlessLoop reads
 * through StopRequested before each step.
 */
#include "engine/app/FrameDriver.h"

#include <atomic>
#include <csignal>

#include "engine/app/PlaySession.h"
#include "engine/app/RunLoop.h"

namespace engine {

namespace {

std::atomic<bool> stopRequested{false};
void RequestStop(int) { stopRequested = true; }

// SIGINT and SIGTERM end the run between two frames (the report is still written) while it lives.
class StopOnSignals {
public:
    // The flag outlives a run, so a stop left from an earlier one would end this one at once.
    StopOnSignals() : int_(std::signal(SIGINT, RequestStop)), term_(std::signal(SIGTERM, RequestStop)) { stopRequested = false; }
    ~StopOnSignals() {
        std::signal(SIGINT, int_);
        std::signal(SIGTERM, term_);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    void (*int_)(int);
    void (*term_)(int);
};

} // namespace

bool StopRequested() { return stopRequested; }

bool PlatformPacesFrames() { return false; }

int EndWithoutFrames(int status) { return status; }

int DriveFrames(std::unique_ptr<PlaySession> session) {
    {
        // The inner scope restores the earlier signal handlers before Finish runs.
        const StopOnSignals stopOnSignals;
        while (session->Frame()) {
        }
    }
    return session->Finish();
}

} // namespace engine
