/*
 * Plays sounds without a sound card: it keeps each voice's clip, place, pitch and gain, records
 * what was started, and measures how loud the voices would be together. Start hands out a slot,
 * reusing freed ones first, and Advance measures the frame's mix, moves the voices on and frees
 * those that have ended. Positions do not affect the levels; the master volume from SetListener
 * does.
 */
#include "engine/audio/SilentDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Time.h"

namespace engine {

// An id is the slot in its low 20 bits and the slot's generation above them, so that a slot
// reused by a later voice does not answer for an ended one.
namespace {
constexpr std::uint32_t SlotBits = 20;
// Slot 3 in its first generation has the id (1 << 20) | 3 = 1048579. The 12 bits left for the
// generation hold 0 to 4095.
constexpr std::uint32_t SlotMask = (1u << SlotBits) - 1;
} // namespace

SilentDevice::Voice* SilentDevice::Find(VoiceId id) {
    const std::uint32_t slot = (id & SlotMask);
    // Slots count from 1, so 0 can mean no voice; the index into voices_ is one less.
    if (id == 0 || slot == 0 || slot > voices_.size()) return nullptr;
    Voice& v = voices_[slot - 1];
    return v.playing && v.generation == (id >> SlotBits) ? &v : nullptr;
}

const SilentDevice::Voice* SilentDevice::Find(VoiceId id) const { return const_cast<SilentDevice*>(this)->Find(id); }

VoiceId SilentDevice::Start(const AudioClipPtr& clip, const VoiceSettings& s) {
    if (!clip) return 0;
    // Dropping the older half at once keeps the record bounded without shifting the whole list at
    // each further start.
    if (played_.size() >= MaxRecords) played_.erase(played_.begin(), played_.begin() + MaxRecords / 2);
    played_.push_back({clip->name(), s.pitch, s.gain, s.gain * master_, Time::frameCount(), s.oneShot});
    std::uint32_t slot = 0;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (voices_.size() >= SlotMask - 1) return 0;
        voices_.emplace_back();
        slot = static_cast<std::uint32_t>(voices_.size());
    }
    Voice& v = voices_[slot - 1];
    v.clip = clip;
    v.peak = clip->peak();
    v.seconds = 0.0f;
    v.pitch = s.pitch;
    v.gain = s.gain;
    v.loop = s.loop;
    v.playing = true;
    // Wraps from 4095 to 0 to stay within its bits. The id is still not 0 then, because the slot
    // is at least 1.
    v.generation = (v.generation + 1) & (0xffffffffu >> SlotBits);
    return (v.generation << SlotBits) | slot;
}

void SilentDevice::SetGain(VoiceId id, float gain) {
    if (Voice* v = Find(id)) v->gain = gain;
}
void SilentDevice::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = pitch;
}
void SilentDevice::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->loop = loop;
}
void SilentDevice::SetPosition(VoiceId, const Vector3&) {}

void SilentDevice::Stop(VoiceId id) {
    Voice* v = Find(id);
    // An ended voice is not found, so its slot cannot enter free_ twice and be given to two
    // voices.
    if (!v) return;
    v->playing = false;
    v->clip.reset();
    free_.push_back(id & SlotMask);
}

bool SilentDevice::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

void SilentDevice::SetListener(const Vector3& position, const Quaternion& rotation, float masterGain) {
    listener_ = position;
    facing_ = rotation;
    master_ = masterGain;
}

void SilentDevice::Mix(float seconds) {
    // Carries the fraction of a sample over to the next frame. If 16.5 samples are due per frame,
    // 16 are mixed now and 17 in the next.
    mixOwed_ += static_cast<double>(seconds) * MixRate;
    const auto n = static_cast<std::size_t>(mixOwed_);
    mixOwed_ -= static_cast<double>(n);
    if (n == 0) return;
    const Voice* alone = nullptr;
    int heard = 0;
    for (const Voice& v : voices_) {
        if (v.playing && v.gain * master_ > 0.0f && !v.clip->samples().empty()) {
            alone = &v;
            ++heard;
        }
    }
    // One voice at a gain of at most 1 cannot pass full scale, and its loudest is its clip's peak:
    // only voices that meet are worth adding up sample by sample (most of a run is the music alone).
    if (heard == 0) return;
    if (heard == 1) {
        mixPeak_ = std::max(mixPeak_, alone->peak * alone->gain * master_);
        return;
    }
    mix_.assign(n, 0.0f);
    for (const Voice& v : voices_) {
        if (!v.playing) continue;
        const float gain = v.gain * master_ / 32767.0f;
        const auto& s = v.clip->samples();
        if (gain <= 0.0f || s.empty()) continue;
        // Clip samples per mix sample, and where this frame starts in the clip.
        const double step = static_cast<double>(v.pitch) * v.clip->sampleRate() / MixRate;
        const double length = static_cast<double>(s.size());
        // v.seconds is time within the clip, with pitch already counted, so the sample rate alone
        // turns it into a position. A loop of 1000 samples at 2500 starts from 500; the huge
        // divisor leaves other voices' positions as they are.
        double at = std::fmod(static_cast<double>(v.seconds) * v.clip->sampleRate(), v.loop ? length : 1e300);
        for (std::size_t i = 0; i < n; ++i, at += step) {
            if (at >= length) {
                if (!v.loop) break;
                at -= length;
            }
            const auto k = static_cast<std::size_t>(at);
            // Blends neighbouring samples: at 2.25, with 100 and 200, the result is 125. After the
            // last sample a loop blends towards its first, while other voices hold the last.
            const float x = s[k], y = s[k + 1 < s.size() ? k + 1 : (v.loop ? 0 : k)];
            mix_[i] += gain * (x + (y - x) * static_cast<float>(at - static_cast<double>(k)));
        }
    }
    // Levels are taken after all voices are added, since voices can reinforce or cancel each
    // other.
    for (float m : mix_) {
        const float level = std::abs(m);
        mixPeak_ = std::max(mixPeak_, level);
        mixClipped_ += level > 1.0f ? 1 : 0;
    }
}

void SilentDevice::Advance(float seconds) {
    // Must come before the voices move on: it reads v.seconds as the frame's start and needs the
    // clips of voices that end below.
    Mix(seconds);
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.playing) continue;
        // Pitch speeds up clip time, so a 2 s clip at pitch 2 ends after 1 s. Loops are not
        // wrapped here; Mix folds their time itself.
        v.seconds += seconds * v.pitch;
        if (v.loop || v.seconds < v.clip->length()) continue;
        v.playing = false;
        v.clip.reset();
        free_.push_back(static_cast<std::uint32_t>(i + 1));
    }
}

float SilentDevice::Audible(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->gain * master_ : 0.0f;
}

float SilentDevice::Pitch(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->pitch : 0.0f;
}

std::size_t SilentDevice::PlayingCount() const {
    std::size_t n = 0;
    for (const Voice& v : voices_) n += v.playing ? 1 : 0;
    return n;
}

} // namespace engine
