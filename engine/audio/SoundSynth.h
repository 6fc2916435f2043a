#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class StructDecl;

// One synthesised voice: an oscillator with a pitch glide and vibrato, some noise, a low-pass
// filter and an attack-decay-sustain-release envelope. Times in seconds, pitches in Hz or
// semitones, levels 0-1.
struct SoundVoice {
    std::string wave = "sine";  // "sine", "triangle", "square", "saw" or "noise" (noise stepped at the frequency)
    float frequency = 440.0f;   // Hz at the start
    float slide = 0.0f;         // semitones the pitch glides over the voice's length (+12: up an octave)
    float duty = 0.5f;          // share of a square wave's cycle spent high, 0.05-0.95
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;  // level held after the decay
    float hold = 0.1f;     // seconds at the sustain level
    float release = 0.1f;
    float noise = 0.0f;         // white noise mixed into the wave
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    float volume = 1.0f;
    float delay = 0.0f;    // seconds of silence before the voice starts
    float lowpass = 0.0f;  // cut-off in Hz; 0 leaves the wave as it is

    static void Reflect(StructDecl& d);
    // Seconds from the start of the clip to the end of the release.
    float Length() const { return delay + attack + decay + hold + release; }
};

// A line of music: a voice played at the pitches of `notes`, repeated to fill the piece.
// Notes: "C4:1 E4:0.5 - G4+B4:2 |" — a pitch (or chord joined by +, or - for a rest), then
// colon and beats (1 when left out); | marks bars and is ignored.
struct MusicPart {
    SoundVoice voice;
    std::string notes;
    float volume = 1.0f;
    // Share of each note's length that it sounds before its release (0.1-1).
    float legato = 0.85f;

    static void Reflect(StructDecl& d);
};

struct SoundMusic {
    float tempo = 100.0f;  // beats per minute
    int beatsPerBar = 4;
    int bars = 0;  // 0: no music
    std::vector<MusicPart> parts;

    static void Reflect(StructDecl& d);
};

// The contents of assets/sounds/NAME.json: layers that start together, and optional music.
struct SoundDesc {
    std::vector<SoundVoice> layers;
    SoundMusic music;
    // Loudest sample of the result, 0-1; a louder mix is scaled down to it (never up).
    float peak = 0.7f;
    // Made to loop: release tails that run past the end continue from the start, so the seam is silent.
    bool loop = false;
    // Samples per second: 22050 halves the cost of long, soft pieces (music) without being heard.
    int sampleRate = 44100;

    static void Reflect(StructDecl& d);
};

class SoundSynth {
public:
    // Longest clip the synthesiser makes, seconds.
    static constexpr float MaxSeconds = 180.0f;
    // Most layers and music parts one sound has (the game's own use at most 7 and 6).
    static constexpr std::size_t MaxLayers = 64;
    static constexpr std::size_t MaxParts = 16;
    // Most seconds of voices one sound renders, every layer and every note of its music added up
    // (about a second of work at 44.1 kHz): sounds are made while the game starts.
    static constexpr double MaxVoiceSeconds = 2000.0;

    // Checks what the loader's field checks cannot see (ranges, wave names, notes), one line per
    // problem in the loader's form "FILE: $.layers[0].wave: what was expected". True when fine.
    static bool Check(const SoundDesc& sound, const std::string& file, std::vector<std::string>& problems);
    // Renders a checked description. The result's peak is at most `peak`.
    static std::vector<float> Render(const SoundDesc& sound);
    static AudioClipPtr MakeClip(const std::string& name, const SoundDesc& sound);
    // Float samples to 16 bits, clamped to [-1, 1].
    static std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);
    // Seconds the piece lasts: the music's length, else the longest layer.
    static float Length(const SoundDesc& sound);
    // Seconds of voices rendering it takes: every layer's length, and each note of the music as
    // often as its line repeats (a chord counting each pitch), added up. For a checked sound.
    static double VoiceSeconds(const SoundDesc& sound);
};

} // namespace engine
