#pragma once
#include <chrono>

namespace engine {

// Paces a window's frames: to the display where vsync works, else to Time::targetFrameRate (60
// when it is 0). Some displays (a virtual one, a compositor that ignores the request) accept
// vsync and then return at once: seen over the first 30 presents, pacing falls back to the clock.
class Pacer {
public:
    using Clock = std::chrono::steady_clock;
    explicit Pacer(bool vsync) : vsyncWorks_(vsync) {}
    // The present of frame `frame` (from 1) took `seconds`.
    void Presented(long long frame, double seconds);
    // Sleeps until the frame that began at `frameStart` has had its time.
    void Wait(Clock::time_point frameStart) const;

private:
    static constexpr int kFramesWatched = 30;
    bool vsyncWorks_;
    double presentSeconds_ = 0.0;  // over the first frames watched
};

} // namespace engine
