/*
 * Implements scalar maths for limiting, blending, wrapping, smoothing and rounding. The functions
 * keep no state; the spring's velocity lives with the caller and is updated through a reference.
 * Angle functions reduce to their linear counterparts by first finding the shortest signed turn,
 * which itself rests on wrapping into one circle. Conversions to int share one saturating helper.
 */
#include "engine/math/Mathf.h"

#include <climits>
#include <cmath>

namespace engine {

namespace {
// A float-to-int cast outside int's range is undefined behaviour, so saturate first.
int ToIntSaturated(float whole) {
    // NaN fails both comparisons below and would reach the cast.
    if (std::isnan(whole)) return 0;
    if (whole <= static_cast<float>(INT_MIN)) return INT_MIN;
    // INT_MAX is not a float and rounds up to 2147483648, so `>=` is needed; the next float down,
    // 2147483520, fits.
    if (whole >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(whole);
}
} // namespace

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Also works with a above b: (10, 0, 4) gives -6 / -10 = 0.6.
float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself makes repeated steps land on it exactly. A negative maxDelta cannot
    // pass this test, so it steps away.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Gives target as passed in, not the unwrapped angle: from 350 to 10 with maxDelta 30 the
    // result is 10, while maxDelta 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350, Repeat gives 340, which becomes -20; from 350 to 10 it turns -340 into 20.
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::Repeat(float t, float length) {
    // Written as a negation so that a NaN length also gives 0.
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // A tiny negative t rounds up to exactly length; that is the same point as 0.
    return wrapped >= length ? 0.0f : wrapped;
}

float Mathf::PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

float Mathf::Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

bool Mathf::Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    // The second limit lets two zeros compare equal, since 0 < 0 would be false.
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and falls toward 0 as x grows, so a long step stays stable.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the change, not the speed, keeps the spring's shape when it is far behind.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // Exact critically damped motion over the step, with e as the decay: offset (change + temp) *
    // e, speed (velocity - omega * temp) * e.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = (current - change) + (change + temp) * e;
    // True when output has reached or crossed target from above, or crossed it from below.
    // Snapping then makes the velocity 0.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

// Moves target to within half a turn of current, so the linear spring takes the short way.
float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    const float nearTarget = current + DeltaAngle(current, target);
    return SmoothDamp(current, nearTarget, velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::RoundToEven(float f) {
    // Independent of the FPU rounding mode, unlike nearbyint; the fraction is exact in float.
    const float below = std::floor(f);
    const float fraction = f - below;
    if (fraction < 0.5f) return below;
    if (fraction > 0.5f) return below + 1.0f;
    // For -0.5, below is -1 and fmod gives -1, not 1, so testing against 0 handles negative odd
    // numbers too: the result is 0.
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

int Mathf::RoundToInt(float f) { return ToIntSaturated(RoundToEven(f)); }

int Mathf::FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }

int Mathf::CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }

} // namespace engine
