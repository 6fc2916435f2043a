#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

class AudioListener;
class AudioSource;
class SilentDevice;

// The world's sound: its device (OpenAL Soft, or the silent device), the sound library, the
// sources and the listener. Each frame (after the cameras have moved) it places the listener and
// the spatial voices, syncs the sources' fields to their voices and frees ended voices.
class AudioSystem final : public FrameSystem {
public:
    // Joins `world` (as its service and a frame system) until destroyed, which must come before
    // the world goes. Clips come from the sound library of `soundsFolder`.
    AudioSystem(World& world, std::unique_ptr<AudioDevice> device, const std::string& soundsFolder);
    ~AudioSystem() override;

    // The system of the current world, or nullptr when sound is not installed there.
    static AudioSystem* Current();

    AudioDevice& device() { return *device_; }
    // The silent device when that is what plays (tests read what was played from it).
    SilentDevice* silentDevice();
    SoundLibrary& sounds() { return *sounds_; }

    // The player's own switch (the M key in a window): every voice falls silent and goes on, and
    // comes back as it was; the listener's volume and the sources' own mute flags are left alone.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    // Once per frame, after the cameras, with the frame's real duration.
    void Step(float unscaledSeconds);
    // Sound runs in real time: a paused game (time scale 0) still finishes its sounds.
    void CameraStep(float deltaTime) override;

    // Copies of one sound started together add up in phase (two are 6 dB louder, ten 20 dB) and
    // only sound harsher, as when a sword meets a crowd. So each repeat of a clip in one frame
    // starts at half the gain of the one before (ten together peak under twice one), and past
    // this many in a frame the rest, which would be all but inaudible, take no voice at all.
    static constexpr int MaxStartsPerClipPerFrame = 8;
    // The share of its gain the next one-shot of `clip` gets: 1, then 1/2, 1/4 ... for repeats
    // in this frame, 0 (counted as dropped) past the limit. Each call is one start asked for.
    float OneShotShare(const std::string& clip);

    // One-shots started since the world began, per clip name (the run report's "audio" section).
    const std::map<std::string, int>& oneShotCounts() const { return oneShots_; }
    // One-shots not started because their clip had started too often in the frame, per clip name.
    const std::map<std::string, int>& droppedCounts() const { return dropped_; }
    // "audio" and "audio_dropped" (the two above) and, on the silent device, "audio_mix": the peak
    // of what every voice summed to (dBFS) and the samples past full scale.
    void AddToReport(ReportSection& report) const override;

    // For sources and listeners.
    VoiceId Start(const AudioClipPtr& clip, const VoiceSettings& settings);
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void SetListener(AudioListener* listener);
    void ListenerGone(AudioListener& listener);

private:
    void PlaceListener();

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::shared_ptr<SoundLibrary> sounds_;
    ComponentList<AudioSource> sources_;
    Handle<AudioListener> listener_;
    std::map<std::string, int> oneShots_;
    std::map<std::string, int> dropped_;
    std::map<std::string, int> startedThisFrame_;
    std::int64_t frame_ = -1;
    Vector3 ears_;
    Quaternion facing_;
    float sentVolume_ = 1.0f;
    bool muted_ = false;
};

struct AudioOptions {
    bool mute = false;  // the silent device, whatever the machine has
    std::string soundsFolder = "assets/sounds";
};

// The audio system for `world` with the device the options and the machine allow (the silent one
// when no device opens, logged once); registers the component types and the asset kind "sound
// clip" (a name in data: assets/sounds/NAME.json or .wav). The caller owns the system and
// destroys it before the world.
std::unique_ptr<AudioSystem> InstallAudio(World& world, const AudioOptions& options);
void RegisterAudioTypes();
// The process's sound library for `folder` (one at a time; asking for another folder replaces it),
// registered as the "sound clip" asset kind.
std::shared_ptr<SoundLibrary> UseSounds(const std::string& folder);

} // namespace engine
