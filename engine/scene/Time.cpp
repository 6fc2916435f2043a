/*
 * Advances a scaled and an unscaled clock, both static, once per frame.
 */
#include "engine/scene/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledSeconds) {
    unscaledDeltaTime_ = unscaledSeconds;
    // At scale 0.5 a 0.02 s frame gives 0.01; a scale set later counts from the next frame.
    deltaTime_ = unscaledSeconds * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledSeconds;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = 0.0f;
    unscaledDeltaTime_ = 0.0f;
    time_ = 0.0;
    unscaledTime_ = 0.0;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    targetFrameRate_ = -1;
}

} // namespace engine
