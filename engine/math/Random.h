#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A small deterministic generator (xoshiro128** seeded through splitmix64) with its own
// distribution code, so a seed gives the same draws on every compiler and standard library.
class Rng {
public:
    explicit Rng(uint64_t seed = 0);

    // Restarts the sequence: the same seed always gives the same draws.
    void InitState(uint64_t seed);
    uint64_t Seed() const { return seed_; }

    // Uniform in [a, b); a when b <= a. Safe over the whole int range.
    int Range(int a, int b);
    // Uniform in [a, b] inclusive, in either order.
    float Range(float a, float b);
    // Uniform in [0, 1] inclusive, on a grid of 2^-24.
    float Value();
    // Uniform in the ball of radius 1 (length <= 1).
    Vector3 insideUnitSphere();
    // Uniform in the disc of radius 1 (length <= 1).
    Vector2 insideUnitCircle();
    // The raw 32-bit output.
    uint32_t NextUInt();

private:
    // Uniform in [0, bound) without modulo bias; bound > 0.
    uint32_t Below(uint32_t bound);

    uint64_t seed_ = 0;
    uint32_t state_[4] = {};
};

// The one generator of the game. Seeded with InitState (the --seed option); until then the seed
// is 0. Single-threaded, like the frame loop.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    // [a, b); a when b <= a.
    static int Range(int a, int b);
    // [a, b] inclusive, in either order.
    static float Range(float a, float b);
    // [0, 1] inclusive.
    static float Value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    // The generator behind these, for code that wants to draw from it directly.
    static Rng& Generator();
};

} // namespace engine
