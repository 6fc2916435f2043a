/*
 * Runs a world without a window: the limits are turned into one frame count up front, then fixed
 * steps follow until it is reached or a stop is requested.
 */
#include "engine/app/HeadlessLoop.h"

#include <chrono>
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
    // The 1e-9 taken off absorbs rounding noise in the division: 60.0000000001 frames wanted gives
    // 60, not 61, while 60.5 still gives 61.
    return wanted >= 9.0e18 ? std::numeric_limits<long long>::max() : static_cast<long long>(wanted);
}

RunResult HeadlessLoop::Run(World& world, const RunLimits& limits) {
    if (!limits.frames && !limits.seconds)
        Debug::Log("no --frames or --seconds: running " + std::to_string(DefaultFrames) + " frames");
    const long long frames = FramesFor(limits);
    const float dt = static_cast<float>(limits.fixedDeltaTime);
    const auto wallStart = std::chrono::steady_clock::now();
    RunResult result;
    for (; result.frames < frames && !StopRequested(); ++result.frames) world.Step(dt);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Counted from the frames really run, so a run stopped early reports its shorter time.
    result.simulatedSeconds = static_cast<double>(result.frames) * limits.fixedDeltaTime;
    result.report = {{"windowed", false}};
    return result;
}

} // namespace engine
