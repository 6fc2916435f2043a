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

    // What the voices would have summed to at a sound card's 44.1 kHz (gains, pitches and the
    // master volume as they were; every voice in the head, none limited): the loudest sample of
    // the mix so far, and how many samples went past full scale (a real mix would clip there).
    static constexpr int MixRate = 44100;
    float mixPeak() const { return mixPeak_; }
    std::int64_t mixClipped() const { return mixClipped_; }

    const std::vector<Played>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // What a playing voice would sound like now: its gain times the master volume; 0 when not playing.
    float Audible(VoiceId voice) const;
    float Pitch(VoiceId voice) const;
    std::size_t PlayingCount() const;
    float masterGain() const { return master_; }
    Vector3 listenerPosition() const { return listener_; }
    Quaternion listenerRotation() const { return facing_; }

private:
    struct Voice {
        AudioClipPtr clip;
        float seconds = 0.0f;  // clip time played
        float peak = 0.0f;     // the clip's loudest sample, 0-1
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
    void Mix(float seconds);

    std::vector<Played> played_;
    std::vector<float> mix_;
    double mixOwed_ = 0.0;  // samples of time passed that are not yet mixed (under one)
    float mixPeak_ = 0.0f;
    std::int64_t mixClipped_ = 0;
    float master_ = 1.0f;
    Vector3 listener_;
    Quaternion facing_;
};

} // namespace engine
