#pragma once
#include <cstdint>

namespace engine {

// Frame timing. The world advances it at the start of every frame.
class Time {
public:
    // Seconds of this frame times timeScale (0 while the time scale is 0).
    static float deltaTime() { return deltaTime_; }
    // Seconds of this frame, whatever the time scale.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Scaled seconds since start-up.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    // Negative values are taken as 0.
    static void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    // Frames begun since start-up; 1 during the first frame.
    static std::int64_t frameCount() { return frameCount_; }
    // Frames per second a windowed run paces itself to; -1 means the platform's default.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The world's own: begins a frame that lasted `unscaledSeconds`.
    static void BeginFrame(float unscaledSeconds);
    // Back to the values at start-up (the app before a run, and tests).
    static void Reset();

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float timeScale_ = 1.0f;
    static inline std::int64_t frameCount_ = 0;
    static inline int targetFrameRate_ = -1;
};

} // namespace engine
