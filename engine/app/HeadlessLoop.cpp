/*
 * Steps the world up to a frame count fixed in the constructor, with no wait between steps. Wall
 * time is measured for the result only and never reaches the world.
 */
#include "engine/app/HeadlessLoop.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace engine {

long long HeadlessLoop::FramesFor(const RunLimits& limits) {
    if (limits.frames) return *limits.frames;
    if (!limits.seconds) return DefaultFrames;
    // A limit past what a run could ever reach is simply "run on"; the conversion must not overflow.
    const double wanted = std::ceil(*limits.seconds / limits.fixedDeltaTime - 1e-9);
    return wanted >= 9.0e18 ? std::numeric_limits<long long>::max() : static_cast<long long>(wanted);
}

HeadlessLoop::HeadlessLoop(const RunLimits& limits)
    : limits_(limits), frames_(FramesFor(limits)), start_(std::chrono::steady_clock::now()) {
    if (!limits.frames && !limits.seconds)
        Debug::Log("no --frames or --seconds: running " + std::to_string(DefaultFrames) + " frames");
}

bool HeadlessLoop::Frame(World& world) {
    // Tested before the step, so a limit of 0 steps nothing.
    if (ran_ >= frames_ || StopRequested()) return false;
    world.Step(static_cast<float>(limits_.fixedDeltaTime));
    ++ran_;
    return true;
}

RunResult HeadlessLoop::Finish(World& /*world*/) {
    RunResult result;
    result.frames = ran_;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Counts frames run, not the limit: stopped after 30 frames of 0.02 s, it gives 0.6 s.
    result.simulatedSeconds = static_cast<double>(ran_) * limits_.fixedDeltaTime;
    result.report = {{"windowed", false}};
    return result;
}

} // namespace engine
