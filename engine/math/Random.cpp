#include "engine/math/Random.h"

#include <algorithm>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

constexpr uint32_t kValueSteps = 1u << 24;

} // namespace

Rng::Rng(uint64_t seed) { InitState(seed); }

void Rng::InitState(uint64_t seed) {
    seed_ = seed;
    // splitmix64 is a bijection of its counter, so two consecutive outputs are never both zero
    // and xoshiro never gets its forbidden all-zero state.
    uint64_t x = seed;
    const uint64_t first = SplitMix64(x);
    const uint64_t second = SplitMix64(x);
    state_[0] = static_cast<uint32_t>(first);
    state_[1] = static_cast<uint32_t>(first >> 32);
    state_[2] = static_cast<uint32_t>(second);
    state_[3] = static_cast<uint32_t>(second >> 32);
}

uint32_t Rng::NextUInt() {
    const uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

uint32_t Rng::Below(uint32_t bound) {
    // Accept only draws from a whole number of copies of [0, bound): 2^32 mod bound are dropped.
    const uint32_t dropped = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = NextUInt();
        if (r >= dropped) return r % bound;
    }
}

int Rng::Range(int a, int b) {
    if (b <= a) return a;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(static_cast<int64_t>(a) + Below(span));
}

float Rng::Value() {
    // 2^24 + 1 equally likely steps, all exact in float, so both 0 and 1 can come out.
    return static_cast<float>(Below(kValueSteps + 1u)) / static_cast<float>(kValueSteps);
}

float Rng::Range(float a, float b) {
    // In double so b - a cannot overflow; clamped because a + (b - a) * t may round past b.
    const double t = Value();
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double v = static_cast<double>(a) + (static_cast<double>(b) - a) * t;
    return static_cast<float>(std::clamp(v, lo, hi));
}

Vector3 Rng::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Rng::insideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Rng& Random::Generator() {
    static Rng rng(0);
    return rng;
}

void Random::InitState(uint64_t seed) { Generator().InitState(seed); }
uint64_t Random::Seed() { return Generator().Seed(); }
int Random::Range(int a, int b) { return Generator().Range(a, b); }
float Random::Range(float a, float b) { return Generator().Range(a, b); }
float Random::Value() { return Generator().Value(); }
Vector3 Random::insideUnitSphere() { return Generator().insideUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Generator().insideUnitCircle(); }

} // namespace engine
