#pragma once
#include "engine/app/RunLoop.h"

namespace engine {

// Every frame lasts exactly the fixed delta, so a run repeats exactly for a given seed. Without
// any limit it runs DefaultFrames frames.
class HeadlessLoop final : public RunLoop {
public:
    static constexpr long long DefaultFrames = 600;
    RunResult Run(World& world, const RunLimits& limits) override;
    // The frames a run of these limits takes: --frames if given, else the frames --seconds needs.
    static long long FramesFor(const RunLimits& limits);
};

} // namespace engine
