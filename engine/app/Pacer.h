#pragma once
#include <chrono>

namespace engine {

// Paces a window's frames: to the display where vsync works, else to Time::targetFrameRate (60
// when it is 0). Some displays (a virtual one, a compositor that ignores the request) accept
// vsync and then do not wait: seen over the first 30 frames (presents that return at once, or
// frames that come faster than the display refreshes), pacing falls back to the clock.
class Pacer {
public:
    using Clock = std::chrono::steady_clock;
    // `refreshHz`: the display's refresh rate, 0 when unknown (taken as 60).
    Pacer(bool vsync, int refreshHz) : vsyncWorks_(vsync), refreshHz_(refreshHz > 0 ? refreshHz : 60) {}
    // Frame `frame` (from 1) began at `start` and its present took `seconds`.
    void Presented(long long frame, Clock::time_point start, double seconds);
    // Sleeps until the frame that began at `frameStart` has had its time.
    void Wait(Clock::time_point frameStart) const;

private:
    static constexpr int kFramesWatched = 30;
    bool vsyncWorks_;
    int refreshHz_;
    double presentSeconds_ = 0.0;  // over the first frames watched
    Clock::time_point firstStart_;
};

} // namespace engine
