#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

// A sound: mono 16-bit samples at a sample rate, made once (by the synthesiser or read from a WAV
// file) and shared, never changed afterwards. Voices that play it hold it, so it outlives them.
class AudioClip : public Asset {
public:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples, bool loopable = false)
        : Asset(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), loopable_(loopable) {
        int most = 0;
        for (std::int16_t v : samples_) most = std::max(most, std::abs(static_cast<int>(v)));
        peak_ = static_cast<float>(most) / 32767.0f;
    }

    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Seconds at pitch 1.
    float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f; }
    // Made to be looped without a seam (music).
    bool loopable() const { return loopable_; }
    // The loudest sample, 0-1 of full scale (found once: a voice's start asks for it).
    float peak() const { return peak_; }

private:
    int sampleRate_ = 44100;
    std::vector<std::int16_t> samples_;
    bool loopable_ = false;
    float peak_ = 0.0f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
