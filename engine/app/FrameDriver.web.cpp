// The browser's run loop: the page calls one frame per animation frame (emscripten's main loop),
// so no stack is kept across frames and the session lives on the heap until its last frame.
#include "engine/app/FrameDriver.h"

#include <emscripten.h>

#include <cstdio>

#include "engine/app/PlaySession.h"
#include "engine/app/RunLoop.h"

namespace engine {

namespace {

EM_JS(void, KeepAnalytics, (), { Module.keepSaves(); });
EM_JS(void, TellFirstFrame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });
EM_JS(void, CountFrame, (), { Module.frames = (Module.frames || 0) + 1; });
EM_JS(void, TellRunEnd, (int status), { if (Module.onRunEnd) Module.onRunEnd(status); });

struct Driven {
    std::unique_ptr<PlaySession> session;
    long long kept = -1;  // analytics lines already handed to the browser's storage
    bool drawn = false;
};

// After a frame that sent analytics lines, the page copies the data folder to IndexedDB
// (web/pre.js), so that the queue is kept across a reload or a closed tab. (Saves are kept by
// the store's writer, which acknowledges one only once IndexedDB holds it: SaveWriter.web.cpp.)
void KeepAnalyticsLines(Driven& d) {
    const long long sent = d.session->analyticsSent();
    if (sent == d.kept) return;
    if (d.kept >= 0) KeepAnalytics();
    d.kept = sent;
}

void OneFrame(void* arg) {
    auto* d = static_cast<Driven*>(arg);
    const bool more = d->session->Frame();
    KeepAnalyticsLines(*d);
    if (more) {
        CountFrame();
        if (!d->drawn) TellFirstFrame();
        d->drawn = true;
        return;
    }
    // The run is over, but its last saves may still be on their way to IndexedDB: the session
    // finishes (and reports) once they are kept and what waited for them is written.
    if (d->session->savesPending()) return;
    emscripten_cancel_main_loop();
    const int status = d->session->Finish();
    KeepAnalyticsLines(*d);
    if (!d->session->reportLine().empty()) std::printf("report: %s\n", d->session->reportLine().c_str());
    std::fflush(stdout);
    delete d;
    TellRunEnd(status);
}

} // namespace

// Signals do not reach a page: a run ends at its limits or when the player leaves.
bool StopRequested() { return false; }

bool PlatformPacesFrames() { return true; }

int EndWithoutFrames(int status) {
    std::fflush(stdout);
    TellRunEnd(status);
    return status;
}

int DriveFrames(std::unique_ptr<PlaySession> session) {
    const bool paced = session->paced();
    auto* driven = new Driven{std::move(session)};
    KeepAnalyticsLines(*driven);
    emscripten_set_main_loop_arg(OneFrame, driven, 0, false);
    // Unpaced (headless, or --unpaced for measuring): the next frame as soon as the browser can,
    // not at the display's next refresh.
    if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

} // namespace engine
