/*
 * Turns a component's fields into voices on the audio device. Play and PlayOneShot ask the current
 * audio system for a voice and keep its id; SyncVoices then pushes the fields to those voices and
 * forgets the ended ones. While enabled the source is listed with the system, and disabling or
 * destroying it stops its voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

void AudioSource::Reflect(TypeDecl& d) {
    d.Field("clip", &AudioSource::clip).Optional();
    d.Field("volume", &AudioSource::volume);
    d.Field("pitch", &AudioSource::pitch);
    d.Field("mute", &AudioSource::mute);
    d.Field("loop", &AudioSource::loop);
    d.Field("playOnAwake", &AudioSource::playOnAwake);
    d.Field("spatial", &AudioSource::spatial);
}

VoiceSettings AudioSource::Settings(float gain, bool loopVoice, bool oneShot) const {
    VoiceSettings s;
    s.pitch = pitch;
    s.gain = gain;
    s.loop = loopVoice;
    s.spatial = spatial;
    s.position = transform().position();
    s.oneShot = oneShot;
    return s;
}

void AudioSource::Awake() {
    if (playOnAwake && enabled()) Play();
}

// `listed_` keeps the source from being added twice, and OnDisable removes it only if it was
// added.
void AudioSource::OnEnable() {
    if (AudioSystem* audio = AudioSystem::Current(); audio && !listed_) {
        audio->Add(*this);
        listed_ = true;
    }
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* audio = AudioSystem::Current(); audio && listed_) audio->Remove(*this);
    listed_ = false;
}

void AudioSource::OnDestroy() { Stop(); }

// The old main voice is stopped first, so a source never has two. If the device has no voice to
// give, `main_` becomes 0, which means none.
void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !clip) return;
    if (main_) audio->device().Stop(main_);
    main_ = audio->Start(clip.shared(), Settings(Gain(1.0f), loop, false));
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !shot) return;
    const float share = audio->OneShotShare(shot->name());
    if (share <= 0.0f) return;
    // The stored scale leaves out volume and mute, so that SyncVoices can apply their current
    // values later. With volume 0.5, `volumeScale` 0.8 and a share of 0.5, the scale is 0.4 and
    // the gain 0.2.
    const float scale = volumeScale * share;
    if (const VoiceId id = audio->Start(shot, Settings(Gain(scale), false, true))) oneShots_.push_back({id, scale});
}

void AudioSource::Stop() {
    AudioSystem* audio = AudioSystem::Current();
    if (audio) {
        if (main_) audio->device().Stop(main_);
        for (const OneShot& s : oneShots_) audio->device().Stop(s.voice);
    }
    main_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return false;
    if (main_ && audio->device().IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return audio->device().IsPlaying(s.voice); });
}

void AudioSource::SyncVoices(AudioDevice& device) {
    const bool placed = spatial;
    const Vector3 at = placed ? transform().position() : Vector3::zero;
    if (main_) {
        // A main voice that has ended, or whose slot the device gave to another sound, is dropped
        // here.
        if (!device.IsPlaying(main_)) main_ = 0;
        else {
            device.SetGain(main_, Gain(1.0f));
            device.SetPitch(main_, pitch);
            device.SetLoop(main_, loop);
            if (placed) device.SetPosition(main_, at);
        }
    }
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    for (const OneShot& s : oneShots_) {
        device.SetGain(s.voice, Gain(s.scale));
        if (placed) device.SetPosition(s.voice, at);
    }
}

} // namespace engine
