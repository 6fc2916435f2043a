/*
 * Measures a sound in one call to Measure: peak and RMS from the raw samples, loudness from a
 * filtered copy, brightness from a spectrum, and the end samples for clicks. The 16-bit overload
 * scales to floats and passes them on to the other. The loudness path runs the sound through
 * HeadShelf and LowCut, then takes the window with the largest mean square. Levels too small to be
 * worth a logarithm come out as Silence, so digital silence does not read as minus infinity.
 */
#include "engine/audio/SoundMeter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace engine {

namespace {

// A second-order filter section, direct form I, coefficients normalised by a0.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Works from the last two inputs and outputs, so samples must come in order and a new sound
    // needs a fresh filter.
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of K-weighting, made for any sample rate from their analogue prototypes; at
// 48 kHz they give the published coefficients to the last digit.
Biquad HeadShelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    // These leave the lowest frequencies at gain 1 and raise the highest by vh, about 1.58 or 4
    // dB.
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad LowCut(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    // 1, -2, 1 sums to 0, so a constant offset dies away and does not count as loudness.
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

double LoudnessDb(double meanSquare) {
    return meanSquare > 1e-12 ? -0.691 + 10.0 * std::log10(meanSquare) : SoundMeter::Silence;
}

// In place, size a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the samples in bit-reversed order by counting j with its bits mirrored: for n = 8, i =
    // 1 pairs with 4 and 3 with 6. The i < j test swaps a pair once and not back again.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Magnitude-weighted mean frequency over Hann-windowed frames of the whole sound; louder frames
// weigh more because their magnitudes are larger.
float Centroid(const std::vector<float>& s, int rate) {
    constexpr std::size_t N = 2048, Hop = 1024;
    std::vector<double> window(N);
    for (std::size_t i = 0; i < N; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / N);
    std::vector<std::complex<double>> frame(N);
    double weighted = 0.0, total = 0.0;
    for (std::size_t start = 0; start < s.size(); start += Hop) {
        for (std::size_t i = 0; i < N; ++i) frame[i] = start + i < s.size() ? s[start + i] * window[i] : 0.0;
        Fft(frame);
        // Bin 0 is the constant offset and would pull the mean down. At 44100 Hz the bins are 21.5
        // Hz apart, so k = 100 counts as 2153 Hz.
        for (std::size_t k = 1; k < N / 2; ++k) {
            const double m = std::abs(frame[k]);
            weighted += m * static_cast<double>(k) * rate / N;
            total += m;
        }
        if (start + N >= s.size()) break;
    }
    return total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
}

} // namespace

// 1e-6 is -120 dB, the value of Silence, so readings meet the floor without a jump.
float SoundMeter::ToDb(float amplitude) { return amplitude > 1e-6f ? 20.0f * std::log10(amplitude) : Silence; }

SoundLevels SoundMeter::Measure(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<float> f(samples.size());
    std::transform(samples.begin(), samples.end(), f.begin(), [](std::int16_t v) { return static_cast<float>(v) / 32767.0f; });
    return Measure(f, sampleRate);
}

SoundLevels SoundMeter::Measure(const std::vector<float>& s, int rate) {
    SoundLevels out;
    out.peakDb = out.rmsDb = out.loudestDb = Silence;
    if (s.empty() || rate <= 0) return out;
    out.seconds = static_cast<float>(s.size()) / static_cast<float>(rate);
    float peak = 0.0f;
    double squares = 0.0;
    for (float v : s) {
        peak = std::max(peak, std::abs(v));
        squares += static_cast<double>(v) * v;
    }
    out.peakDb = ToDb(peak);
    out.rmsDb = ToDb(static_cast<float>(std::sqrt(squares / static_cast<double>(s.size()))));

    // Windows overlap by half so that a short burst is not split between two of them.
    Biquad shelf = HeadShelf(rate), cut = LowCut(rate);
    std::vector<double> weighted(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) weighted[i] = cut.Step(shelf.Step(s[i]));
    // At 44100 Hz this is 2205 samples with a hop of 1102; the minimum of 1 keeps the loop below
    // moving at tiny rates.
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(WindowSeconds * static_cast<float>(rate)));
    const std::size_t hop = std::max<std::size_t>(1, window / 2);
    double loudest = 0.0;
    for (std::size_t start = 0;; start += hop) {
        const std::size_t end = std::min(s.size(), start + window);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) sum += weighted[i] * weighted[i];
        // Divided by the full window even when fewer samples were left: a 10 ms blip counts a
        // fifth of the same level held for 50 ms, 7 dB less.
        loudest = std::max(loudest, sum / static_cast<double>(window));
        if (end == s.size()) break;
    }
    out.loudestDb = static_cast<float>(LoudnessDb(loudest));
    out.centroidHz = Centroid(s, rate);
    out.edge = std::max(std::abs(s.front()), std::abs(s.back()));
    out.seamStep = std::abs(s.back() - s.front());
    return out;
}

} // namespace engine
