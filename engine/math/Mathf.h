#pragma once
#include <limits>

namespace engine {

// Scalar helpers shared by the vector, quaternion and gameplay code. Angles in degrees unless a
// name says radians. "Truncated toward zero" needs no helper: it is a plain static_cast<int>.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal): "anything but exactly zero".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // value limited to [min, max]; expects min <= max.
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    // a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // current moved toward target by at most maxDelta (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // Like MoveTowards, but the short way round the circle; degrees.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed turn from current to target, degrees in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Lerp the short way round the circle, t clamped to [0, 1]; degrees, not wrapped.
    static float LerpAngle(float a, float b, float t);
    // t wrapped into [0, length); 0 when length <= 0.
    static float Repeat(float t, float length);
    // t bounced between 0 and length: 0 → length → 0 as t goes 0 → 2·length.
    static float PingPong(float t, float length);
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f);
    // Equal within a relative 1e-6 (or 8 denormal steps near zero).
    static bool Approximately(float a, float b);

    // Critically damped spring toward target; never overshoots it. velocity (units/s) is carried
    // between calls; smoothTime (s) is at least 0.0001; maxSpeed Mathf::Infinity for no limit;
    // deltaTime <= 0 leaves everything as is.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // SmoothDamp the short way round the circle; degrees, result not wrapped.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // Nearest integer, an exact half to the even neighbour (2.5 → 2, 3.5 → 4, -0.5 → 0).
    static float RoundToEven(float f);
    // RoundToEven as an int; saturates outside int's range, NaN gives 0.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
};

} // namespace engine
