#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// What a level meter shows of a mono sound, for comparing the game's sounds with each other
// without speakers. Levels are in dB: dBFS for samples (0 is full scale), and for loudness the
// broadcast K-weighting (a high-shelf "head" filter over a low cut) read as -0.691 + 10 log10 of
// the mean square, so a full-scale 1 kHz sine reads about -3. Silence reads SoundMeter::Silence.
struct SoundLevels {
    float seconds = 0.0f;
    float peakDb = 0.0f;      // loudest sample
    float rmsDb = 0.0f;       // the whole sound, start to end
    float loudestDb = 0.0f;   // loudness of the loudest 50 ms window (what a player notices)
    float centroidHz = 0.0f;  // spectral centroid: where the sound's energy sits, low (dull) to high (bright)
    float edge = 0.0f;        // the larger of |first| and |last| sample (0-1): a click at a one-shot's ends
    float seamStep = 0.0f;    // |last - first| sample (0-1): a click where a loop wraps
};

class SoundMeter {
public:
    static constexpr float Silence = -120.0f;
    static constexpr float WindowSeconds = 0.05f;

    // Samples in [-1, 1].
    static SoundLevels Measure(const std::vector<float>& samples, int sampleRate);
    static SoundLevels Measure(const std::vector<std::int16_t>& samples, int sampleRate);
    static float ToDb(float amplitude);
};

} // namespace engine
