#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Plays sounds from its object. One main voice (`Play`, restarted by each call) and any number
// of overlapping one-shots (`PlayOneShot`), each of which keeps the pitch in force when it
// started. `volume` and `mute` apply to every voice of the source at once, `pitch` to the main
// voice (and to one-shots started later); changes are heard from the next frame (or the next
// Play). The listener's volume (AudioListener::SetVolume) scales everything.
// Without an audio system in the world (a bare test world) every call is accepted and nothing plays.
class AudioSource : public Behaviour {
public:
    AssetRef<AudioClip> clip;  // what Play plays (a sound clip name in data; may be left out)
    float volume = 1.0f;       // 0-1
    float pitch = 1.0f;        // playback rate: 2 an octave up, 0.5 down; above 0
    bool mute = false;         // muted voices go on silently and are heard again when unmuted
    bool loop = false;         // the main voice starts over at its end
    bool playOnAwake = false;  // Play when the object first becomes active
    bool spatial = false;      // heard from the object's position; else in the listener's head

    // (Re)starts `clip` from its beginning on the main voice; nothing without a clip.
    void Play();
    // One more voice of `clip` over whatever plays, at `volumeScale` × volume and the current pitch
    // (repeats of one clip in a frame are softened: AudioSystem::OneShotShare).
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f) { PlayOneShot(clip.shared(), volumeScale); }
    // Ends every voice of this source.
    void Stop();
    // The main voice or any one-shot still sounds (muted voices count as playing).
    bool isPlaying() const;

    static void Reflect(TypeDecl& d);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The audio system's own: brings the device's voices in line with the fields, and forgets
    // ended one-shots.
    void SyncVoices(AudioDevice& device);

private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1.0f;
    };
    float Gain(float scale) const { return mute ? 0.0f : volume * scale; }
    VoiceSettings Settings(float gain, bool loopVoice, bool oneShot) const;

    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
    bool listed_ = false;
};

} // namespace engine
