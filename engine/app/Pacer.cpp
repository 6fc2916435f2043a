/*
 * Watches the first frames to learn whether presenting really waits for the display, then sleeps
 * by the clock when it does not or when a target rate is set. Once the verdict falls on frame 31
 * it stands.
 */
#include "engine/app/Pacer.h"

#include <thread>

#include "engine/scene/Time.h"

namespace engine {

void Pacer::Presented(long long frame, Clock::time_point start, double seconds) {
    if (frame > kFramesWatched + 1 || !vsyncWorks_) return;
    if (frame == 1) firstStart_ = start;
    presentSeconds_ += seconds;
    if (frame <= kFramesWatched) return;
    const double period = std::chrono::duration<double>(start - firstStart_).count() / kFramesWatched;
    const bool returnsAtOnce = presentSeconds_ / (kFramesWatched + 1) < 1.0 / 240.0;
    // Frame 31 starts 30 periods after frame 1; at 60 Hz an average below 0.8 / 60, about 13.3 ms,
    // is too fast.
    const bool fasterThanTheDisplay = period < 0.8 / refreshHz_;
    if (returnsAtOnce || fasterThanTheDisplay) vsyncWorks_ = false;
}

void Pacer::Wait(Clock::time_point frameStart) const {
    const int target = Time::targetFrameRate();
    if (target <= 0 && vsyncWorks_) return;
    const double period = 1.0 / (target > 0 ? target : 60);
    const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    if (Clock::now() < due) std::this_thread::sleep_until(due);
}

} // namespace engine
