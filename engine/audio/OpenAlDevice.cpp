// The only file that speaks OpenAL: the sound card's device and the conversions between our
// left-handed world (+z forward) and OpenAL's right-handed one (-z forward).
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
// The limiter of ALC_SOFT_output_limiter, asked for only where the device lists it (a browser's
// OpenAL has no alext.h and no such extension).
#ifndef ALC_OUTPUT_LIMITER_SOFT
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#endif

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/SharedLibrary.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

// OpenAL is opened when the first sound card is, not when the program starts: a headless run
// never loads it, nor the sound servers' libraries it brings. Where the build links it in (the
// browser's), the table takes its functions directly.
#define ENGINE_AL_FUNCTIONS(X) \
    X(alBufferData) \
    X(alDeleteBuffers) \
    X(alDeleteSources) \
    X(alDistanceModel) \
    X(alGenBuffers) \
    X(alGenSources) \
    X(alGetSourcei) \
    X(alListenerf) \
    X(alListenerfv) \
    X(alSourcePlay) \
    X(alSourceStop) \
    X(alSourcef) \
    X(alSourcefv) \
    X(alSourcei) \
    X(alcCloseDevice) \
    X(alcCreateContext) \
    X(alcDestroyContext) \
    X(alcIsExtensionPresent) \
    X(alcMakeContextCurrent) \
    X(alcOpenDevice)

struct AlApi {
#define ENGINE_AL_FUNCTION(name) decltype(&::name) name = nullptr;
    ENGINE_AL_FUNCTIONS(ENGINE_AL_FUNCTION)
#undef ENGINE_AL_FUNCTION
};
AlApi al;

// True once every function is there; else `error` says what is missing.
bool LoadOpenAl([[maybe_unused]] std::string& error) {
    if (al.alcOpenDevice) return true;
#ifdef PLATFORM_LIBRARIES_LINKED
#define ENGINE_AL_FUNCTION(name) al.name = &::name;
    ENGINE_AL_FUNCTIONS(ENGINE_AL_FUNCTION)
#undef ENGINE_AL_FUNCTION
    return true;
#else
    return SharedLibrary::Load(al, "libopenal.so.1", "OpenAL", "libopenal1",
                               "the OpenAL found lacks a function the game uses", error,
                               [](const SharedLibrary& library, AlApi& loaded) {
#define ENGINE_AL_FUNCTION(name) library.Find(loaded.name, #name) &&
                                   return ENGINE_AL_FUNCTIONS(ENGINE_AL_FUNCTION) true;
#undef ENGINE_AL_FUNCTION
                               });
#endif
}

} // namespace

namespace {

// Flipping z changes handedness: (1, 2, 3) becomes (1, 2, -3). Positions and the listener's
// directions must both pass through here, or left and right would disagree.
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenAlDevice final : public AudioDevice {
public:
    // Mobile mixers give about this many voices too; past it the oldest one-shot makes room.
    static constexpr std::size_t Voices = 32;

    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        for (auto& v : voices_) al.alGenSources(1, &v.source);
        al.alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    ~OpenAlDevice() override {
        for (auto& v : voices_) {
            al.alSourceStop(v.source);
            al.alSourcei(v.source, AL_BUFFER, 0);
            al.alDeleteSources(1, &v.source);
        }
        for (auto& [clip, buffer] : buffers_) al.alDeleteBuffers(1, &buffer.id);
        al.alcMakeContextCurrent(nullptr);
        al.alcDestroyContext(context_);
        al.alcCloseDevice(device_);
    }

    const char* name() const override { return "OpenAL Soft"; }

    VoiceId Start(const AudioClipPtr& clip, const VoiceSettings& s) override {
        if (!clip || clip->samples().empty()) return 0;
        const std::size_t slot = FreeSlot();
        if (slot == Voices) {
            if (!warnedFull_) Debug::LogWarning("audio: all 32 voices are busy with looping sounds; a sound was skipped");
            warnedFull_ = true;
            return 0;
        }
        Voice& v = voices_[slot];
        al.alSourceStop(v.source);
        al.alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
        al.alSourcef(v.source, AL_PITCH, s.pitch > 0.01f ? s.pitch : 0.01f);
        al.alSourcef(v.source, AL_GAIN, s.gain);
        al.alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        al.alSourcei(v.source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
        ALfloat p[3] = {0, 0, 0};
        if (s.spatial) ToAl(s.position, p);
        al.alSourcefv(v.source, AL_POSITION, p);
        al.alSourcePlay(v.source);
        v.busy = true;
        v.loop = s.loop;
        v.started = ++starts_;
        v.generation = (v.generation + 1) & 0xffffff;
        return (v.generation << 8) | static_cast<VoiceId>(slot + 1);
    }
    void SetGain(VoiceId id, float gain) override {
        if (Voice* v = Find(id)) al.alSourcef(v->source, AL_GAIN, gain);
    }
    void SetPitch(VoiceId id, float pitch) override {
        if (Voice* v = Find(id)) al.alSourcef(v->source, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
    }
    void SetLoop(VoiceId id, bool loop) override {
        if (Voice* v = Find(id)) {
            v->loop = loop;
            al.alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        }
    }
    void SetPosition(VoiceId id, const Vector3& position) override {
        if (Voice* v = Find(id)) {
            ALfloat p[3];
            ToAl(position, p);
            al.alSourcefv(v->source, AL_POSITION, p);
        }
    }
    void Stop(VoiceId id) override {
        if (Voice* v = Find(id)) {
            al.alSourceStop(v->source);
            v->busy = false;
        }
    }
    bool IsPlaying(VoiceId id) const override {
        const Voice* v = const_cast<OpenAlDevice*>(this)->Find(id);
        if (!v) return false;
        ALint state = AL_STOPPED;
        al.alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    void SetListener(const Vector3& position, const Quaternion& rotation, float masterGain) override {
        ALfloat p[3], o[6];
        ToAl(position, p);
        ToAl(rotation * Vector3::forward, o);
        ToAl(rotation * Vector3::up, o + 3);
        al.alListenerfv(AL_POSITION, p);
        al.alListenerfv(AL_ORIENTATION, o);
        al.alListenerf(AL_GAIN, masterGain);
    }
    void Advance(float) override {
        for (Voice& v : voices_) {
            if (!v.busy) continue;
            ALint state = AL_STOPPED;
            al.alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) v.busy = false;
        }
    }

private:
    struct Voice {
        ALuint source = 0;
        bool busy = false;
        bool loop = false;
        std::uint64_t started = 0;
        std::uint32_t generation = 0;
    };
    struct Buffer {
        ALuint id = 0;
        AudioClipPtr clip;  // kept, so that the address stays this clip's
    };

    Voice* Find(VoiceId id) {
        const std::size_t slot = (id & 0xff);
        if (slot == 0 || slot > Voices) return nullptr;
        Voice& v = voices_[slot - 1];
        return v.busy && v.generation == (id >> 8) ? &v : nullptr;
    }
    // A free voice, else the oldest one that does not loop; Voices when every voice loops.
    std::size_t FreeSlot() {
        std::size_t oldest = Voices;
        for (std::size_t i = 0; i < Voices; ++i) {
            if (!voices_[i].busy) return i;
            if (!voices_[i].loop && (oldest == Voices || voices_[i].started < voices_[oldest].started)) oldest = i;
        }
        return oldest;
    }
    ALuint BufferOf(const AudioClipPtr& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second.id;
        Buffer b;
        b.clip = clip;
        al.alGenBuffers(1, &b.id);
        al.alBufferData(b.id, AL_FORMAT_MONO16, clip->samples().data(),
                     static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
        buffers_.emplace(clip.get(), b);
        return b.id;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::array<Voice, Voices> voices_{};
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::uint64_t starts_ = 0;
    bool warnedFull_ = false;
};

} // namespace

std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string& why) {
    if (!LoadOpenAl(why)) return nullptr;
    ALCdevice* device = al.alcOpenDevice(nullptr);
    if (!device) {
        why = "no audio device could be opened";
        return nullptr;
    }
    // OpenAL Soft's limiter softens what would clip when many voices meet; asked for explicitly,
    // since a user's configuration may have turned it off.
    const ALCint limiter[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    const bool canLimit = al.alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE;
    ALCcontext* context = al.alcCreateContext(device, canLimit ? limiter : nullptr);
    if (!context || !al.alcMakeContextCurrent(context)) {
        if (context) al.alcDestroyContext(context);
        al.alcCloseDevice(device);
        why = "the audio device refused a context";
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

} // namespace engine
