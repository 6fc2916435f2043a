#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A playing sound on a device; 0 is none. An id whose voice has ended is simply not playing.
using VoiceId = std::uint32_t;

struct VoiceSettings {
    float pitch = 1.0f;  // playback rate; above 0
    float gain = 1.0f;   // 0-1 before the master volume
    bool loop = false;
    bool spatial = false;  // heard from `position` relative to the listener; else in the head
    Vector3 position;
    bool oneShot = false;  // for the silent device's record only
};

// Where voices are mixed: the sound card through OpenAL Soft, or the silent device. The audio
// system owns one per world and is its only user; components never see it. Single-threaded.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // Starts the clip now. 0 when the device has no voice left (logged by the device).
    virtual VoiceId Start(const AudioClipPtr& clip, const VoiceSettings& settings) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetPosition(VoiceId voice, const Vector3& position) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // The ears: world position and rotation, and the master volume (0-1) applied to every voice.
    virtual void SetListener(const Vector3& position, const Quaternion& rotation, float masterGain) = 0;
    // `seconds` of real time have passed: ended voices are freed.
    virtual void Advance(float seconds) = 0;
};

// The sound card's device, or nullptr with the reason in `why` (no sound card, no server).
std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string& why);

} // namespace engine
