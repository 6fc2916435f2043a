#pragma once
#include <chrono>

#include "engine/app/RunLoop.h"

namespace engine {

// Every frame lasts exactly the fixed delta, so a run repeats exactly for a given seed. Without
// any limit it runs DefaultFrames frames.
class HeadlessLoop final : public RunLoop {
public:
    static constexpr long long DefaultFrames = 600;
    explicit HeadlessLoop(const RunLimits& limits);
    bool Frame(World& world) override;
    RunResult Finish(World& world) override;
    // The frames a run of these limits takes: --frames if given, else the frames --seconds needs.
    static long long FramesFor(const RunLimits& limits);

private:
    RunLimits limits_;
    long long frames_ = 0;
    long long ran_ = 0;
    std::chrono::steady_clock::time_point start_;
};

} // namespace engine
