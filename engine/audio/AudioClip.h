#pragma once
#include <cstdint>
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
        : Asset(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), loopable_(loopable) {}

    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Seconds at pitch 1.
    float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f; }
    // Made to be looped without a seam (music).
    bool loopable() const { return loopable_; }

private:
    int sampleRate_ = 44100;
    std::vector<std::int16_t> samples_;
    bool loopable_ = false;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
