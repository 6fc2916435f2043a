#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The device of headless runs, --mute and machines without sound: voices run for their clip's
// length (over the pitch) without a sound, and every start is recorded so that tests and the run
// report can see what would have been heard.
class SilentDevice final : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float pitch = 1.0f;
        float gain = 1.0f;     // the voice's volume when it started (source volume, mute as 0)
        float audible = 1.0f;  // gain times the master volume at the start
        std::int64_t frame = 0;
        bool oneShot = false;
    };
    // Starts kept in Played(); older ones are dropped past this (counts are kept by the audio system).
    static constexpr std::size_t MaxRecords = 100000;

    const char* name() const override { return "silent"; }
    VoiceId Start(const AudioClipPtr& clip, const VoiceSettings& settings) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPosition(VoiceId voice, const Vector3& position) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetListener(const Vector3& position, const Quaternion& rotation, float masterGain) override;
    void Advance(float seconds) override;

    const std::vector<Played>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // What a playing voice would sound like now: its gain times the master volume; 0 when not playing.
    float Audible(VoiceId voice) const;
    float Pitch(VoiceId voice) const;
    std::size_t PlayingCount() const;
    float masterGain() const { return master_; }
    Vector3 listenerPosition() const { return listener_; }

private:
    struct Voice {
        AudioClipPtr clip;
        float seconds = 0.0f;  // clip time played
        float pitch = 1.0f;
        float gain = 1.0f;
        bool loop = false;
        bool playing = false;
        std::uint32_t generation = 0;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::vector<Voice> voices_;
    std::vector<std::uint32_t> free_;
    std::vector<Played> played_;
    float master_ = 1.0f;
    Vector3 listener_;
};

} // namespace engine
