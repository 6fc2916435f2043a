/*
 * Turns a sound description into 16-bit samples. Check comes first, because the length sums divide
 * by the tempo and the buffers are sized from the fields it limits. Render then mixes one
 * RenderVoice result per layer and, through RenderMusic, one per note into a single float buffer,
 * scales and fades it, and ToPcm16 converts it for MakeClip. Noise comes from generators with
 * fixed seeds and no state is kept between renders but a constant sine table, so a description
 * gives the same samples on whichever thread it is rendered.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "engine/scene/TypeRegistry.h"
#include "engine/math/Random.h"

namespace engine {

// The strings are also the names in the problem paths CheckVoice builds, such as $.layers[0].duty,
// so a renamed field has to change in both places.
void SoundVoice::Reflect(StructDecl& d) {
    d.Field("wave", &SoundVoice::wave);
    d.Field("frequency", &SoundVoice::frequency);
    d.Field("slide", &SoundVoice::slide);
    d.Field("duty", &SoundVoice::duty);
    d.Field("attack", &SoundVoice::attack);
    d.Field("decay", &SoundVoice::decay);
    d.Field("sustain", &SoundVoice::sustain);
    d.Field("hold", &SoundVoice::hold);
    d.Field("release", &SoundVoice::release);
    d.Field("noise", &SoundVoice::noise);
    d.Field("vibratoRate", &SoundVoice::vibratoRate);
    d.Field("vibratoDepth", &SoundVoice::vibratoDepth);
    d.Field("volume", &SoundVoice::volume);
    d.Field("delay", &SoundVoice::delay);
    d.Field("lowpass", &SoundVoice::lowpass);
}

void MusicPart::Reflect(StructDecl& d) {
    d.Field("voice", &MusicPart::voice);
    d.Field("notes", &MusicPart::notes);
    d.Field("volume", &MusicPart::volume);
    d.Field("legato", &MusicPart::legato);
}

void SoundMusic::Reflect(StructDecl& d) {
    d.Field("tempo", &SoundMusic::tempo);
    d.Field("beatsPerBar", &SoundMusic::beatsPerBar);
    d.Field("bars", &SoundMusic::bars);
    d.Field("parts", &SoundMusic::parts);
}

void SoundDesc::Reflect(StructDecl& d) {
    d.Field("layers", &SoundDesc::layers);
    d.Field("music", &SoundDesc::music);
    d.Field("peak", &SoundDesc::peak);
    d.Field("loop", &SoundDesc::loop);
    d.Field("sampleRate", &SoundDesc::sampleRate);
}

namespace {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Leaves `out` alone for an unknown name; RenderVoice counts on that to keep its sine default.
bool WaveOf(const std::string& name, Wave& out) {
    static const std::array<std::pair<const char*, Wave>, 5> names{
        {{"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"noise", Wave::Noise}}};
    for (const auto& [n, w] : names)
        if (name == n) {
            out = w;
            return true;
        }
    return false;
}

struct NoteEvent {
    float beat = 0.0f;   // start, in beats from the start of the line
    float beats = 1.0f;  // length
    std::vector<int> pitches;  // MIDI numbers; empty for a rest
};

// "C4", "F#3", "Bb2" to a MIDI number (C4 = 60); false when it is none.
bool ParsePitch(std::string_view text, int& midi) {
    if (text.size() < 2) return false;
    // Counted up from C, where an octave number begins, so A and B stand at 9 and 11, above G.
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') return false;
    int semitone = semis[letter - 'A'];
    std::size_t i = 1;
    // A sharp or flat may cross the octave: Cb4 is 59, one below C4, and B#4 is 72, the same as
    // C5.
    if (text[i] == '#') semitone += 1, ++i;
    else if (text[i] == 'b') semitone -= 1, ++i;
    if (i >= text.size()) return false;
    int octave = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        octave = octave * 10 + (text[i] - '0');
        // Leaving at the first value above 9 also keeps a long run of digits from overflowing the
        // int.
        if (octave > 9) return false;
    }
    // Bb2 is 12 * 3 + 11 - 1 = 46. The range accepted below runs from C0 (12) to C9 (120).
    midi = 12 * (octave + 1) + semitone;
    return midi >= 12 && midi <= 120;
}

// The notes of a line; false with what is wrong in `error`.
bool ParseNotes(const std::string& text, std::vector<NoteEvent>& out, float& totalBeats, std::string& error) {
    // Bar lines only separate, like spaces, and are not checked against beatsPerBar. "C4+E4:2 |
    // -:0.5 G3" gives pitches 60 and 64 at beat 0, a rest at 2 and pitch 55 at 2.5, with a total
    // of 3.5 beats.
    out.clear();
    totalBeats = 0.0f;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '|')) ++pos;
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '|') ++end;
        const std::string token = text.substr(pos, end - pos);
        pos = end;
        NoteEvent note;
        note.beat = totalBeats;
        std::string pitchText = token;
        if (const auto colon = token.find(':'); colon != std::string::npos) {
            pitchText = token.substr(0, colon);
            const std::string beats = token.substr(colon + 1);
            char* stop = nullptr;
            // strtof stops at the first character it cannot use, so "2x" is caught by *stop; the
            // negated comparison below also turns away NaN.
            note.beats = std::strtof(beats.c_str(), &stop);
            // At least 1/64: a line of shorter rests repeated over a long piece left the renderer
            // adding lengths too small to move the float on, for ever.
            if (beats.empty() || *stop != '\0' || !(note.beats >= 1.0f / 64.0f) || note.beats > 64.0f) {
                error = "'" + token + "': a length in beats from 1/64 (0.015625) to 64 expected after ':'";
                return false;
            }
        }
        // A rest keeps its empty pitch list but still moves totalBeats on, which is what makes the
        // gap.
        if (pitchText != "-") {
            std::size_t from = 0;
            // With <= the text after a last '+' is looked at too: "C4+" yields an empty second
            // pitch, which ParsePitch refuses. A plain "C4" ends the loop because from becomes 3,
            // past its size of 2.
            while (from <= pitchText.size()) {
                const std::size_t plus = std::min(pitchText.find('+', from), pitchText.size());
                int midi = 0;
                if (!ParsePitch(std::string_view(pitchText).substr(from, plus - from), midi)) {
                    error = "'" + token + "': a pitch such as C4, F#3 or Bb2 (chords joined by +), or - for a rest, expected";
                    return false;
                }
                note.pitches.push_back(midi);
                from = plus + 1;
            }
        }
        totalBeats += note.beats;
        out.push_back(std::move(note));
    }
    return true;
}

class Problems {
public:
    // The list may already hold problems of other files; first_ marks where this check's own
    // begin, and None looks only past that.
    Problems(const std::string& file, std::vector<std::string>& out) : file_(file), out_(out), first_(out.size()) {}
    void Add(const std::string& path, const std::string& what) { out_.push_back(file_ + ": " + path + ": " + what); }
    void Range(const std::string& path, float value, float lo, float hi) {
        // Written as a negated test so that NaN, which fails both comparisons, is reported as
        // well.
        if (!(value >= lo && value <= hi)) Add(path, "a value from " + Num(lo) + " to " + Num(hi) + " expected");
    }
    bool None() const { return out_.size() == first_; }

private:
    static std::string Num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }
    const std::string& file_;
    std::vector<std::string>& out_;
    std::size_t first_;
};

void CheckVoice(const SoundVoice& v, const std::string& at, Problems& p) {
    Wave w;
    if (!WaveOf(v.wave, w)) p.Add(at + ".wave", "one of \"sine\" \"triangle\" \"square\" \"saw\" \"noise\" expected");
    p.Range(at + ".frequency", v.frequency, 20.0f, 20000.0f);
    // In semitones, as is vibratoDepth: 60 is five octaves over the voice's whole length.
    p.Range(at + ".slide", v.slide, -60.0f, 60.0f);
    p.Range(at + ".duty", v.duty, 0.05f, 0.95f);
    p.Range(at + ".attack", v.attack, 0.0f, 10.0f);
    p.Range(at + ".decay", v.decay, 0.0f, 10.0f);
    p.Range(at + ".sustain", v.sustain, 0.0f, 1.0f);
    p.Range(at + ".hold", v.hold, 0.0f, 60.0f);
    p.Range(at + ".release", v.release, 0.0f, 10.0f);
    p.Range(at + ".noise", v.noise, 0.0f, 1.0f);
    p.Range(at + ".vibratoRate", v.vibratoRate, 0.0f, 50.0f);
    p.Range(at + ".vibratoDepth", v.vibratoDepth, 0.0f, 12.0f);
    p.Range(at + ".volume", v.volume, 0.0f, 1.0f);
    p.Range(at + ".delay", v.delay, 0.0f, 30.0f);
    p.Range(at + ".lowpass", v.lowpass, 0.0f, 20000.0f);
}

// A sine table with linear interpolation: the synthesiser's inner loop would otherwise spend most
// of start-up in std::sin.
class SineTable {
public:
    static constexpr int Size = 4096;
    SineTable() {
        // One entry more than Size, so that the last step, from 4095 to 4096, has a right-hand
        // neighbour to interpolate towards.
        for (int i = 0; i <= Size; ++i) table_[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979 * i / Size));
    }
    float operator()(float phase) const {  // phase in [0, 1)
        // A phase of 0.25 gives x = 1024 and f = 0, the table's peak of 1. A phase of 1 or more
        // would read past the table, so callers wrap it first.
        const float x = phase * Size;
        const int i = static_cast<int>(x);
        const float f = x - static_cast<float>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    std::array<float, Size + 1> table_{};
};

const SineTable& Sine() {
    // Built on first use; should the background thread and a caller arrive together, the language
    // makes one wait until the other has built it.
    static const SineTable table;
    return table;
}

// 2^x to about 1e-6, several times quicker than std::exp2: the pitch of a gliding or vibrating
// voice changes every sample.
float FastExp2(float x) {
    // Keeps the result between 2^-60 and 2^60, so adding to the exponent bits below cannot run
    // into the sign or leave the normal floats.
    x = std::clamp(x, -60.0f, 60.0f);
    const float whole = std::floor(x);
    const float f = x - whole;
    const float p = 1.0f + f * (0.6931472f + f * (0.2402265f + f * (0.05550411f + f * (0.009618129f + f * 0.001333355f))));
    // Scale by 2^whole through the exponent bits (std::ldexp is a library call per sample).
    std::uint32_t bits;
    // Copying the bytes is the defined way to see a float's bits; reading through a cast pointer
    // would break the aliasing rules.
    std::memcpy(&bits, &p, sizeof bits);
    // For x = 1.5, p is about 1.4142 and the exponent goes up by 1, giving 2.8284. A negative
    // whole wraps as unsigned and so subtracts: x = -0.5 has whole = -1 and the same p, giving
    // 0.7071.
    bits += static_cast<std::uint32_t>(static_cast<int>(whole)) << 23;
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

// The attack-decay-sustain-release level, with the divisions done once per voice.
class Envelope {
public:
    explicit Envelope(const SoundVoice& v)
        : v_(v), invAttack_(v.attack > 0 ? 1.0f / v.attack : 0), invDecay_(v.decay > 0 ? 1.0f / v.decay : 0),
          invRelease_(v.release > 0 ? 1.0f / v.release : 0), decayEnd_(v.attack + v.decay), holdEnd_(decayEnd_ + v.hold) {}
    // With attack 0.1, decay 0.2, sustain 0.5, hold 0.3 and release 0.4, t = 0.2 is halfway down
    // the decay at 0.75, and t = 0.8 is halfway through the release at 0.5 * 0.5 * 0.5 = 0.125. A
    // stage of length 0 is passed over by its comparison, so its inverse of 0 is not used as a
    // slope.
    float operator()(float t) const {
        if (t < v_.attack) return t * invAttack_;
        if (t < decayEnd_) return 1.0f - (1.0f - v_.sustain) * ((t - v_.attack) * invDecay_);
        if (t < holdEnd_) return v_.sustain;
        const float left = 1.0f - (t - holdEnd_) * invRelease_;
        return left > 0.0f ? v_.sustain * left * left : 0.0f;  // a curved release dies away softly
    }

private:
    // A reference, not a copy: the voice has to outlive the envelope.
    const SoundVoice& v_;
    float invAttack_, invDecay_, invRelease_, decayEnd_, holdEnd_;
};

// The voice alone, from its delay to the end of its release, at `v.frequency`.
std::vector<float> RenderVoice(const SoundVoice& v, int rate, std::uint64_t seed) {
    // The delay becomes zero samples at the front, so the caller can mix each layer from offset 0.
    const auto delay = static_cast<std::size_t>(v.delay * rate);
    const float body = v.attack + v.decay + v.hold + v.release;
    const auto count = static_cast<std::size_t>(body * rate);
    std::vector<float> out(delay + count, 0.0f);
    Wave wave = Wave::Sine;
    WaveOf(v.wave, wave);
    Rng rng(seed);
    const SineTable& sine = Sine();
    const float dt = 1.0f / static_cast<float>(rate);
    // The share of the way the one-pole low-pass moves towards its input per sample: 1000 Hz at
    // 44100 gives about 0.133. A lowpass of 0 gives 1, which follows the input and so filters
    // nothing.
    const float cutoff = v.lowpass > 0.0f ? 1.0f - std::exp(-2.0f * 3.14159265f * v.lowpass * dt) : 1.0f;
    float phase = 0.0f, vibPhase = 0.0f, held = 0.0f, filtered = 0.0f;
    const Envelope envelope(v);
    const bool bends = v.slide != 0.0f || v.vibratoDepth > 0.0f;
    float freq = v.frequency;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        // Glides and vibrato are slow: the pitch is worked out every 16 samples (under half a
        // millisecond), which no ear can tell from every sample and costs a sixteenth.
        if (bends && (i & 15u) == 0) {
            // The slide is even in semitones, not in hertz: a slide of 12 is at 6 halfway through,
            // a factor of 1.414.
            float semis = body > 0.0f ? v.slide * (t / body) : 0.0f;
            if (v.vibratoDepth > 0.0f) {
                semis += v.vibratoDepth * sine(vibPhase);
                // Moves on 16 samples at once because this block runs every 16th; the factor and
                // the mask above have to change together.
                vibPhase += v.vibratoRate * dt * 16.0f;
                vibPhase -= std::floor(vibPhase);
            }
            freq = v.frequency * FastExp2(semis / 12.0f);
        }
        float s = 0.0f;
        switch (wave) {
        case Wave::Sine: s = sine(phase); break;
        // Rises from -1 at phase 0 to 1 at 0.5 and falls back to -1, so the cycle joins up without
        // a step.
        case Wave::Triangle: s = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase; break;
        case Wave::Square: s = phase < v.duty ? 1.0f : -1.0f; break;
        case Wave::Saw: s = 2.0f * phase - 1.0f; break;
        case Wave::Noise: s = held; break;
        }
        phase += freq * dt;
        if (phase >= 1.0f) {
            // Takes off all whole cycles, not just one: 20000 Hz at 11025 samples a second moves
            // 1.81 cycles per sample, and subtracting 1 could leave a phase outside the sine
            // table.
            phase -= std::floor(phase);
            // Noise holds one random level per cycle, so the voice's frequency sets how coarse it
            // sounds, and slide and vibrato work on it too.
            if (wave == Wave::Noise) held = rng.Range(-1.0f, 1.0f);
        }
        // A crossfade, so the sum stays within -1 to 1: noise 0.25 keeps three quarters of the
        // wave.
        if (v.noise > 0.0f) s = s * (1.0f - v.noise) + rng.Range(-1.0f, 1.0f) * v.noise;
        // Filtered before the envelope, so the low-pass does not smear the attack and the release
        // still ends on time.
        filtered += cutoff * (s - filtered);
        out[delay + i] = filtered * envelope(t) * v.volume;
    }
    return out;
}

// Adds `src` into `dst` from `offset`; with `wrap`, what runs past the end continues at the start.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, std::size_t offset, float gain, bool wrap) {
    const std::size_t n = dst.size();
    // Also keeps the remainder below from dividing by zero.
    if (n == 0) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t at = offset + i;
        if (at >= n) {
            if (!wrap) break;
            // A remainder rather than one subtraction, since a long tail may go round a short loop
            // several times. In a buffer of 100, sample 25 of a voice at offset 90 lands on 15.
            at %= n;
        }
        dst[at] += src[i] * gain;
    }
}

// A4 is 69 and gives 440 Hz; each 12 steps double it, and C4 (60) gives about 261.6.
float MidiToHz(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

// The voice that plays one note of `part`, held for its share `legato` of the note's beats.
SoundVoice NoteVoice(const MusicPart& part, float beats, float beatSeconds) {
    SoundVoice v = part.voice;
    v.delay = 0.0f;
    // Attack and decay come out of the note's share and the release follows it. Two beats of 0.5 s
    // at legato 0.8 with attack 0.05 and decay 0.15 leave a hold of 0.6 s. A note too short for
    // both gets no hold and sounds past its share.
    v.hold = std::max(0.0f, beats * beatSeconds * part.legato - v.attack - v.decay);
    return v;
}

void RenderMusic(const SoundMusic& music, int rate, bool wrap, std::vector<float>& out) {
    const float beatSeconds = 60.0f / music.tempo;
    const float songBeats = static_cast<float>(music.bars * music.beatsPerBar);
    std::uint64_t seed = 1;
    for (const MusicPart& part : music.parts) {
        std::vector<NoteEvent> notes;
        float lineBeats = 0.0f;
        std::string error;
        // A line without length would also keep the loop below from moving on.
        if (!ParseNotes(part.notes, notes, lineBeats, error) || lineBeats <= 0.0f) continue;
        // Each distinct note is rendered once and mixed wherever it recurs.
        std::map<std::pair<int, float>, std::vector<float>> rendered;
        // The line repeats until the song is full: 6 beats in a song of 16 start at 0, 6 and 12,
        // the last cut short. The small margin keeps rounding in the summed starts from adding a
        // repeat right at the end.
        for (float start = 0.0f; start < songBeats - 1e-4f; start += lineBeats) {
            for (const NoteEvent& note : notes) {
                const float beat = start + note.beat;
                // Notes are in order of time, so the rest of the line lies past the end as well.
                if (beat >= songBeats - 1e-4f) break;
                for (int midi : note.pitches) {
                    // The length is part of the key because it sets the hold. The map is made anew
                    // for each part, whose voice differs.
                    auto& samples = rendered[{midi, note.beats}];
                    if (samples.empty()) {
                        SoundVoice v = NoteVoice(part, note.beats, beatSeconds);
                        v.frequency = MidiToHz(midi);
                        // A seed per distinct note keeps the noise of two notes from being
                        // identical; the fixed order of parts and notes makes the seeds
                        // repeatable.
                        samples = RenderVoice(v, rate, seed++);
                    }
                    // Rounded to the nearest sample: beat 1 at tempo 130 and 44100 falls on
                    // 20353.85 and starts at 20354.
                    const auto offset = static_cast<std::size_t>(beat * beatSeconds * static_cast<float>(rate) + 0.5f);
                    MixInto(out, samples, offset, part.volume, wrap);
                }
            }
        }
    }
}

} // namespace

float SoundSynth::Length(const SoundDesc& sound) {
    // Music alone decides the length when there is any: 4 bars of 4 beats at tempo 120 last 8 s.
    // Layers and note tails beyond that are cut, or wrapped in a loop.
    if (sound.music.bars > 0) return static_cast<float>(sound.music.bars * sound.music.beatsPerBar) * 60.0f / sound.music.tempo;
    float length = 0.0f;
    for (const SoundVoice& v : sound.layers) length = std::max(length, v.Length());
    return length;
}

// Measures work, not duration: layers and notes that sound together are added up, so a short sound
// can still be refused for piling up too many.
double SoundSynth::VoiceSeconds(const SoundDesc& sound) {
    double total = 0.0;
    for (const SoundVoice& v : sound.layers) total += v.Length();
    const SoundMusic& m = sound.music;
    if (m.bars <= 0) return total;
    const double songBeats = static_cast<double>(m.bars) * m.beatsPerBar;
    const float beatSeconds = 60.0f / m.tempo;
    for (const MusicPart& part : m.parts) {
        std::vector<NoteEvent> notes;
        float lineBeats = 0.0f;
        std::string error;
        if (!ParseNotes(part.notes, notes, lineBeats, error) || lineBeats <= 0.0f) continue;
        double line = 0.0;
        for (const NoteEvent& note : notes) line += static_cast<double>(note.pitches.size()) * NoteVoice(part, note.beats, beatSeconds).Length();
        // Repeats are rounded up, so the last one counts in full even where the song cuts it: 16
        // beats of a 6-beat line count as 3. Recurring notes count each time, since each is mixed
        // again.
        total += std::ceil(songBeats / lineBeats) * line;
    }
    return total;
}

bool SoundSynth::Check(const SoundDesc& sound, const std::string& file, std::vector<std::string>& problems) {
    Problems p(file, problems);
    p.Range("$.peak", sound.peak, 0.05f, 1.0f);
    if (sound.sampleRate != 11025 && sound.sampleRate != 22050 && sound.sampleRate != 44100)
        p.Add("$.sampleRate", "11025, 22050 or 44100 expected");
    // Counted first: 200,000 layers once stalled the start for 8 s, and need no line each.
    if (sound.layers.size() > MaxLayers) p.Add("$.layers", "at most " + std::to_string(MaxLayers) + " layers expected");
    for (std::size_t i = 0; i < sound.layers.size() && i < MaxLayers; ++i)
        CheckVoice(sound.layers[i], "$.layers[" + std::to_string(i) + "]", p);
    const SoundMusic& m = sound.music;
    if (m.bars < 0 || m.bars > 1000) p.Add("$.music.bars", "0 (no music) to 1000 bars expected");
    if (m.beatsPerBar < 1 || m.beatsPerBar > 16) p.Add("$.music.beatsPerBar", "1 to 16 beats expected");
    p.Range("$.music.tempo", m.tempo, 20.0f, 400.0f);
    if (m.bars > 0 && m.parts.empty()) p.Add("$.music.parts", "at least one part expected for bars above 0");
    if (m.parts.size() > MaxParts) p.Add("$.music.parts", "at most " + std::to_string(MaxParts) + " parts expected");
    for (std::size_t i = 0; i < m.parts.size() && i < MaxParts; ++i) {
        const std::string at = "$.music.parts[" + std::to_string(i) + "]";
        CheckVoice(m.parts[i].voice, at + ".voice", p);
        p.Range(at + ".volume", m.parts[i].volume, 0.0f, 1.0f);
        p.Range(at + ".legato", m.parts[i].legato, 0.1f, 1.0f);
        std::vector<NoteEvent> notes;
        float beats = 0.0f;
        std::string error;
        if (!ParseNotes(m.parts[i].notes, notes, beats, error)) p.Add(at + ".notes", error);
        else if (beats <= 0.0f) p.Add(at + ".notes", "at least one note or rest expected");
    }
    if (sound.layers.empty() && m.bars == 0) p.Add("$", "layers or music expected: the sound would be silent");
    // Length and VoiceSeconds run only when nothing was refused so far, because they rely on a
    // tempo above 0 and on the limits tested above. A sound found too long here skips the voice
    // count.
    if (p.None() && Length(sound) > MaxSeconds) p.Add("$", "a sound of at most 180 seconds expected");
    if (const double voices = p.None() ? VoiceSeconds(sound) : 0.0; voices > MaxVoiceSeconds)
        p.Add("$", "at most " + std::to_string(static_cast<int>(MaxVoiceSeconds)) +
                       " seconds of voices expected (every layer and every note of the music added up), not " +
                       std::to_string(static_cast<long long>(voices)));
    return p.None();
}

std::vector<float> SoundSynth::Render(const SoundDesc& sound) {
    const int rate = sound.sampleRate;
    const auto count = static_cast<std::size_t>(std::lround(Length(sound) * static_cast<float>(rate)));
    std::vector<float> out(count, 0.0f);
    std::uint64_t seed = 0x5eed;
    // In a loop, what a layer has left past the end is added to the start, so tails carry over the
    // seam.
    for (const SoundVoice& v : sound.layers) MixInto(out, RenderVoice(v, rate, seed++), 0, 1.0f, sound.loop);
    if (sound.music.bars > 0) RenderMusic(sound.music, rate, sound.loop, out);

    float loudest = 0.0f;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    // Only turns down: a mix that reaches 2.0 with a peak of 0.8 is scaled by 0.4, while a quieter
    // one stays as it is. Silence does not get here, so loudest is not 0 in the division.
    if (loudest > sound.peak) {
        const float scale = sound.peak / loudest;
        for (float& s : out) s *= scale;
    }
    // A loop is left unfaded, as the fade would be heard as a dip on every pass.
    if (!sound.loop) {
        // A few milliseconds of fade at each end, so no clip starts or stops on a step.
        const std::size_t fade = std::min<std::size_t>(out.size() / 2, static_cast<std::size_t>(rate / 400));
        // 110 samples at 44100, or half of a very short sound so that the two fades do not
        // overlap. The first and last sample are multiplied by 0.
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            out[i] *= g;
            out[out.size() - 1 - i] *= g;
        }
    }
    return out;
}

std::vector<std::int16_t> SoundSynth::ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    // The clamp comes before the cast, since a value outside 16 bits would not convert properly. 1
    // becomes 32767 and -1 becomes -32767, so -32768 does not occur, and 0.5 rounds to 16384.
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::floor(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f + 0.5f));
    return pcm;
}

// Does not call Check itself: the caller passes a description that has been through it.
AudioClipPtr SoundSynth::MakeClip(const std::string& name, const SoundDesc& sound) {
    return std::make_shared<AudioClip>(name, sound.sampleRate, ToPcm16(Render(sound)), sound.loop);
}

} // namespace engine
