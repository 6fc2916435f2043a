/*
 * Ties a world's sources and listener to one device, real or silent. Once a frame, after the
 * cameras, the listener is placed, the sources bring their voices in line with their fields, and
 * the device then moves on by real time. Sounds started between those steps go straight to the
 * device through Start, which counts one-shots per clip for the run report.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentDevice.h"
#include "engine/audio/SoundMeter.h"
#include "engine/audio/SoundSynth.h"
#include "engine/data/DataLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {


std::shared_ptr<SoundLibrary> UseSounds(const std::string& folder) {
    static std::shared_ptr<SoundLibrary> library;
    if (library && library->folder() == folder) return library;
    library = std::make_shared<SoundLibrary>(folder);
    // The finder holds its own reference, so the library it searches stays alive even once the
    // static has moved on to another folder.
    AssetRegistry::Get().AddKind<AudioClip>("sound clip", [held = library](std::string_view name) { return held->Find(name); });
    return library;
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioDevice> device, const std::string& soundsFolder)
    : world_(world), device_(std::move(device)), sounds_(UseSounds(soundsFolder)) {
    // The volume is static and would otherwise carry over from an earlier world in the same
    // process.
    AudioListener::SetVolume(1.0f);
    world_.Provide<AudioSystem>(this);
    world_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
    world_.RemoveSystem(this);
    world_.Provide<AudioSystem>(nullptr);
}

AudioSystem* AudioSystem::Current() { return World::HasCurrent() ? World::Current().Service<AudioSystem>() : nullptr; }

void AudioSystem::CameraStep(float) { Step(Time::unscaledDeltaTime()); }

SilentDevice* AudioSystem::silentDevice() { return dynamic_cast<SilentDevice*>(device_.get()); }

void AudioSystem::AddToReport(ReportSection& report) const {
    const auto counts = [](const std::map<std::string, int>& perClip) {
        ReportSection section;
        for (const auto& [clip, count] : perClip) section.push_back({clip, count});
        return section;
    };
    report.push_back({"audio", counts(oneShots_)});
    report.push_back({"audio_dropped", counts(dropped_)});
    const auto* silent = dynamic_cast<const SilentDevice*>(device_.get());
    if (!silent) {
        // Keeps the key in the report without a value, as the mix is measured by the silent
        // device.
        report.push_back({"audio_mix", ReportNothing{}});
        return;
    }
    report.push_back({"audio_mix", ReportSection{{"peak_dbfs", SoundMeter::ToDb(silent->mixPeak())}, {"clipped_samples", silent->mixClipped()}}});
}

float AudioSystem::OneShotShare(const std::string& clip) {
    if (frame_ != Time::frameCount()) {
        frame_ = Time::frameCount();
        startedThisFrame_.clear();
    }
    int& before = startedThisFrame_[clip];
    if (before >= MaxStartsPerClipPerFrame) {
        ++dropped_[clip];
        return 0.0f;
    }
    // The count is read before it goes up: 0, 1 and 2 give 1, 1/2 and 1/4, and the eighth start
    // gets 1/128. The ninth finds 8 and is dropped above.
    return std::ldexp(1.0f, -before++);
}

VoiceId AudioSystem::Start(const AudioClipPtr& clip, const VoiceSettings& settings) {
    if (settings.oneShot) ++oneShots_[clip->name()];
    // A master volume set this frame is heard by the voices started in it.
    if (AudioListener::volume() != sentVolume_) PlaceListener();
    return device_->Start(clip, settings);
}

void AudioSystem::Add(AudioSource& source) { sources_.Add(source); }
void AudioSystem::Remove(AudioSource& source) { sources_.Remove(source); }

void AudioSystem::SetListener(AudioListener* listener) { listener_ = Handle<AudioListener>(listener); }

void AudioSystem::ListenerGone(AudioListener& listener) {
    // When one listener has replaced another, the late goodbye of the old one must not clear the
    // new one.
    if (listener_.Get() == &listener) listener_ = {};
}

void AudioSystem::PlaceListener() {
    // Without a listener, ears_ and facing_ keep their last values, so spatial voices do not jump
    // when it goes.
    if (AudioListener* ears = listener_.Get()) {
        ears_ = ears->transform().position();
        facing_ = ears->transform().rotation();
    }
    // Stores the volume asked for, not the 0 sent while muted; otherwise Start would see a
    // difference and place the listener again for each sound.
    sentVolume_ = AudioListener::volume();
    device_->SetListener(ears_, facing_, muted_ ? 0.0f : sentVolume_);
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    PlaceListener();
}

void AudioSystem::Step(float unscaledSeconds) {
    PlaceListener();
    for (const Handle<AudioSource>& h : sources_)
        if (AudioSource* s = h.Get()) s->SyncVoices(*device_);
    sources_.Prune();
    device_->Advance(unscaledSeconds);
}

void RegisterAudioTypes() {
    auto& types = TypeRegistry::Get();
    types.Add<AudioSource>("AudioSource");
    types.Add<AudioListener>("AudioListener");
    DataLoader::AddRecordCheck("sound", [](const std::string& path, std::vector<std::string>& problems) {
        SoundDesc desc;
        // The check runs only on a record that loaded, since desc is not filled in otherwise.
        return DataLoader::LoadRecord(path, "sound", desc, problems) && SoundSynth::Check(desc, path, problems);
    });
}

std::unique_ptr<AudioSystem> InstallAudio(World& world, const AudioOptions& options) {
    RegisterAudioTypes();
    std::unique_ptr<AudioDevice> device;
    if (!options.mute) {
        std::string why;
        device = OpenOpenAlDevice(why);
        if (!device) Debug::Log("audio: " + why + "; sounds play on the silent device");
    }
    // Reached without a device both when the options mute the sound and when the card fails to
    // open; only the failure is logged.
    if (!device) device = std::make_unique<SilentDevice>();
    return std::make_unique<AudioSystem>(world, std::move(device), options.soundsFolder);
}

} // namespace engine
