/*
 * Turns sound descriptions, written as JSON or filled in by hand, into samples and checks both
 * what is refused and what is heard. Text passes through DataLoader::LoadRecord and then
 * SoundSynth::Check, while hand-made descriptions go straight to Render, so the waveform tests do
 * not depend on parsing. Further down, the sounds of the assets folder are rendered through
 * SoundLibrary and judged by their samples, clips go to disk and back through Wav, and temporary
 * folders show how the library finds, prepares and refuses sounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/Wav.h"
#include "engine/data/DataLoader.h"

namespace {

// The value rules run only on a description that loaded, so text refused by LoadRecord reports
// that stage's problems alone. What SoundSynth::Check returns is dropped: callers judge by the
// list, and an empty list means the text was accepted.
std::vector<std::string> Check(const std::string& text) {
    std::vector<std::string> problems;
    engine::SoundDesc desc;
    if (engine::DataLoader::LoadRecord(text, "s.json", "sound", desc, problems)) engine::SoundSynth::Check(desc, "s.json", problems);
    return problems;
}

TEST(SoundSynthTest, BadSoundFilesAreRefusedWithTheirPath) {
    // Puts ", " before each item but the first, so the result drops straight into a JSON list:
    // "{}" three times gives "{}, {}, {}".
    auto repeated = [](const std::string& item, int times) {
        std::string list;
        for (int i = 0; i < times; ++i) list += (i ? ", " : "") + item;
        return list;
    };
    // One layer past the limit of 64. This string and the two after it must outlive the table
    // below, which keeps plain pointers to their text.
    const std::string layers65 = R"({"kind": "sound", "layers": [)" + repeated("{}", 65) + "]}";
    const std::string parts17 = R"({"kind": "sound", "music": {"bars": 1, "parts": [)" + repeated(R"({"notes": "C4"})", 17) + "]}}";
    // Keeps to 64 layers and to 60 s of hold, so that only the sum of voices is refused: 64 x 60
    // is 3840 s of hold, and the 3849 in the expected message shows that more than the hold is
    // counted.
    const std::string longVoices = R"({"kind": "sound", "layers": [)" + repeated(R"({"hold": 60})", 64) + "]}";
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"kind": "sound", "layers": [{"wave": "sqare"}]})", "s.json: $.layers[0].wave: one of"},
        {R"({"kind": "sound", "layers": [{"frequency": -3}]})", "s.json: $.layers[0].frequency: a value from 20 to 20000"},
        {R"({"kind": "sound", "layers": [{"volume": "loud"}]})", "s.json: $.layers[0].volume: "},
        {R"({"kind": "sound", "layers": [{"pitch": 2}]})", "s.json: $.layers[0].pitch: "},
        {R"({"kind": "sound"})", "s.json: $: layers or music expected"},
        {R"({"kind": "music"})", "s.json: $.kind: \"sound\" expected"},
        {R"({"kind": "sound", "music": {"bars": 2, "parts": [{"notes": "C4 H4"}]}})", "s.json: $.music.parts[0].notes: 'H4'"},
        {R"({"kind": "sound", "music": {"bars": 2, "parts": [{"notes": "C4:0"}]}})", "s.json: $.music.parts[0].notes: 'C4:0'"},
        {R"({"kind": "sound", "music": {"bars": 2, "parts": []}})", "s.json: $.music.parts: at least one part"},
        {R"({"kind": "sound", "music": {"bars": 900, "tempo": 20, "parts": [{"notes": "C4"}]}})", "s.json: $: a sound of at most 180"},
        // Rendering this one never ended: the start of each round of rests stopped moving.
        {R"({"kind": "sound", "music": {"bars": 60, "tempo": 400, "beatsPerBar": 16, "parts": [{"notes": "-:0.000001"}]}})",
         "s.json: $.music.parts[0].notes: '-:0.000001': a length in beats from 1/64"},
        // 200,000 layers once stalled the start for 8 s.
        {layers65.c_str(), "s.json: $.layers: at most 64 layers expected"},
        {parts17.c_str(), "s.json: $.music.parts: at most 16 parts expected"},
        {longVoices.c_str(), "s.json: $: at most 2000 seconds of voices expected (every layer and every note of the music added up), not 3849"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto problems = Check(c.text);
        // Exactly one problem, so a single mistake must not set off further complaints about the
        // same text.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
        // rfind with a start of 0 can match only at the very beginning, which makes this a "starts
        // with" test: the file and JSON path must match whole, the wording after them only as far
        // as the table gives it.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
    // The good counterpart, with joined notes, fractional lengths, a bare '-', a '|', a sharp and
    // a flat in one line, so a check that grew too strict shows here.
    EXPECT_TRUE(Check(R"({"kind": "sound", "music": {"bars": 1, "parts": [{"notes": "C4+E4:2 - | F#3:0.5 Bb2:1.5"}]}})").empty());
}

// One cycle of each wave, read from the steady part of a voice at an eighth of the sample rate (the
// phase steps by exactly 1/8), relative to the loudest sample of that cycle.
TEST(SoundSynthTest, EachWaveHasItsShape) {
    // The sine of 45 degrees, which is where a sine stands one and three eighths of the way
    // through its cycle.
    const float r = 0.70710677f;
    struct Case {
        const char* wave;
        // Shows in the square's expected samples: a quarter of 8 samples is two high, then six
        // low.
        float duty;
        std::vector<float> cycle;
    } cases[] = {
        {"sine", 0.5f, {0, r, 1, r, 0, -r, -1, -r}},
        {"triangle", 0.5f, {-1, -0.5f, 0, 0.5f, 1, 0.5f, 0, -0.5f}},
        {"square", 0.25f, {1, 1, -1, -1, -1, -1, -1, -1}},
        {"saw", 0.5f, {-1, -0.75f, -0.5f, -0.25f, 0, 0.25f, 0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        engine::SoundDesc desc;
        // 8000 samples a second at 1000 Hz gives the 8 samples per cycle that the expected lists
        // hold.
        desc.sampleRate = 8000;
        engine::SoundVoice v;
        v.wave = c.wave;
        v.duty = c.duty;
        v.frequency = 1000.0f;
        // With no attack, decay or release and a full sustain the level stays flat, so the samples
        // differ by the wave's shape alone.
        v.attack = v.decay = v.release = 0.0f;
        v.sustain = 1.0f;
        v.hold = 0.1f;
        desc.layers = {v};
        const std::vector<float> samples = engine::SoundSynth::Render(desc);
        ASSERT_GE(samples.size(), 400u);
        // 200 samples are 25 cycles of 8, so the slice begins at phase 0, and the 800 samples of
        // the hold leave it far from the voice's end.
        const std::vector<float> cycle(samples.begin() + 200, samples.begin() + 208);  // starts at a whole cycle
        float loudest = 0.0f;
        // Dividing by the loudest sample takes out whatever gain the renderer applied. It works
        // because each expected list contains a 1 or a -1, and the assertion after it keeps a
        // silent render from dividing by zero.
        for (float s : cycle) loudest = std::max(loudest, std::fabs(s));
        ASSERT_GT(loudest, 0.0f);
        for (std::size_t k = 0; k < cycle.size(); ++k) EXPECT_NEAR(cycle[k] / loudest, c.cycle[k], 1e-3f) << "sample " << k;
    }
}

// A note name is its pitch: a second of it, on a sine, crosses zero upward once a cycle.
TEST(SoundSynthTest, NoteNamesGiveTheirPitch) {
    struct Case {
        const char* note;
        float hz;
    } cases[] = {{"A4", 440.0f}, {"C4", 261.63f}, {"A3", 220.0f}, {"F#3", 185.0f}, {"Bb2", 116.54f}, {"G5", 783.99f}, {"E4", 329.63f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        engine::SoundDesc desc;
        desc.sampleRate = 22050;
        // 60 beats a minute, one beat to the bar and one bar make the note last one second, so the
        // number of upward crossings is its frequency in hertz.
        desc.music.tempo = 60.0f;
        desc.music.beatsPerBar = 1;
        desc.music.bars = 1;
        engine::MusicPart part;
        part.notes = std::string(c.note) + ":1";
        // The count needs the note to sound through its whole beat; a gap or a fade at either end
        // would lose cycles.
        part.legato = 1.0f;
        part.voice.attack = part.voice.decay = part.voice.release = 0.0f;
        part.voice.sustain = 1.0f;
        desc.music.parts = {part};
        const std::vector<float> samples = engine::SoundSynth::Render(desc);
        int upward = 0;
        // Only the first second is counted, however long the clip is. Asking for below zero and
        // then zero or above counts a sample of exactly 0 once: -1, 0, 1 is one crossing, not two.
        for (std::size_t i = 1; i < samples.size() && i < 22050; ++i) upward += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
        // One percent plus one cycle cut off at an edge. Neighbouring semitones lie about 6%
        // apart, so a wrong note still fails: for Bb2 the margin is about 2.2 Hz and the next note
        // is about 7 Hz away.
        EXPECT_NEAR(static_cast<float>(upward), c.hz, c.hz * 0.01f + 1.0f);
    }
}

// Every game sound must be fit to ship: no clipping, no click where it starts or stops, music
// long enough and seamless where it loops.
TEST(SoundSynthTest, TheGameSoundsRenderCleanly) {
    engine::SoundLibrary library(std::string(ASSETS_DIR) + "/sounds");
    const auto names = library.Names();
    // The loop below sees only the files that exist, so a sound missing from the folder would pass
    // unnoticed without this list.
    for (const char* needed : {"jump", "land", "swing", "hit", "shot", "pickup", "gate", "trampoline", "hurt", "death",
                               "finish_zone", "tier_up", "finish", "music"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<std::string> problems;
        const auto clip = library.Find(name, &problems);
        ASSERT_TRUE(clip) << (problems.empty() ? "" : problems[0]);
        const auto& s = clip->samples();
        // Also makes front() and back() below valid, which they are not on an empty clip.
        ASSERT_GT(s.size(), 100u);
        int peak = 0;
        // The largest jump between neighbouring samples. It is taken in int, because the
        // difference of two 16-bit samples can reach 65535.
        int step = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(int(s[i])));
            if (i > 0) step = std::max(step, std::abs(int(s[i]) - int(s[i - 1])));
        }
        // 29204 is 32767 x 10^(-1/20), full scale lowered by 1 dB.
        EXPECT_LE(peak, 29204) << "peaks above -1 dBFS, where a phone's converter may clip";
        if (clip->loopable()) {
            EXPECT_GE(clip->length(), 30.0f);
            // At the seam the last sample is followed by the first, so that jump may be as large
            // as the largest one inside the clip, or 200 where the clip itself is smoother.
            EXPECT_LE(std::abs(int(s.front()) - int(s.back())), std::max(step, 200)) << "a click at the loop seam";
        } else {
            // A clip that plays once has silence on both sides, so its ends must lie near zero:
            // 200 is about 0.6% of full scale.
            EXPECT_LT(std::abs(int(s.front())), 200) << "a click at the start";
            EXPECT_LT(std::abs(int(s.back())), 200) << "a click at the end";
        }
    }
}

TEST(SoundSynthTest, WavFilesRoundTripAndBadOnesAreRefused) {
    TempDir dir;
    // Both ends of the 16-bit range and a value of each sign, so a lost sign, swapped bytes or a
    // clamp would change at least one sample.
    auto clip = std::make_shared<engine::AudioClip>("x", 22050, std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768});
    std::string error;
    ASSERT_TRUE(engine::Wav::Write(dir.path() + "/x.wav", *clip, error)) << error;
    auto back = engine::Wav::Read(dir.path() + "/x.wav", "x", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->samples(), clip->samples());
    EXPECT_EQ(back->sampleRate(), 22050);
    // The header other tools read (our reader takes the rate and the layout, not these).
    std::ifstream in(dir.path() + "/x.wav", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as the declaration
    // of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 44 bytes of header and 5 samples of 2 bytes each.
    ASSERT_EQ(bytes.size(), 44u + 10u);
    // Reads four bytes with the lowest first, as WAV stores its numbers, by shifting in the
    // highest byte first. The cast to unsigned char keeps a byte of 0x80 or more from spreading
    // its sign over the higher bits.
    const auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
        return v;
    };
    // The size leaves out the 8 bytes of the tag and of the size itself: 54 - 8 = 46.
    EXPECT_EQ(u32(4), 36u + 10u) << "RIFF size";
    EXPECT_EQ(u32(28), 22050u * 2u) << "byte rate: mono, 16 bits";
    // Two 16-bit fields lie side by side here, so one read gives the first in its low half and the
    // second in its high half.
    EXPECT_EQ(u32(32) & 0xffffu, 2u) << "block align";
    EXPECT_EQ(u32(32) >> 16, 16u) << "bits per sample";
    EXPECT_EQ(u32(40), 10u) << "data size";

    // The last two strings give their lengths because they contain NUL bytes, where a string built
    // from the bare literal would end.
    for (const std::string& bytes : {std::string("RIFF....WAVE"), std::string("hello"),
                                    std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x03\0\x01\0\x44\xac\0\0\0\0\0\0\x04\0\x20\0", 36),
                                    std::string("RIFF\x24\0\0\0WAVEdata\xff\xff\0\0", 20)}) {
        // Emptied for each input, or a message left by the one before would satisfy the check that
        // a refusal explains itself.
        error.clear();
        EXPECT_FALSE(engine::Wav::Parse(bytes, "bad", error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace

namespace {

// Sounds made ahead on the library's thread are the ones Find would make, whether the thread made
// them or the caller came first (asked for in reverse order: the last one before the thread reaches
// it), and a broken file is refused with the same problems. A library closed at once stops its thread.
TEST(SoundLibraryTest, SoundsMadeAheadMatchThoseMadeOnDemandAndBrokenOnesAreRefusedTheSame) {
    TempDir dir;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a library opens the folder.
    std::ofstream(dir.path() + "/beep.json") << R"({"kind": "sound", "layers": [{"wave": "sine", "frequency": 440, "decay": 0.1, "release": 0.05}]})";
    std::ofstream(dir.path() + "/hiss.json") << R"({"kind": "sound", "layers": [{"wave": "noise", "frequency": 200, "decay": 0.05, "release": 0.05}]})";
    std::ofstream(dir.path() + "/broken.json") << R"({"kind": "sound", "layers": 3})";
    // Both libraries read one folder, so file paths inside their problems agree and the two lists
    // can be compared whole.
    engine::SoundLibrary ahead(dir.path()), onDemand(dir.path());
    ahead.MakeAllAhead();
    { engine::SoundLibrary(dir.path()).MakeAllAhead(); }
    for (const char* name : {"hiss", "beep", "broken"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> problemsAhead, problemsOnDemand;
        const auto a = ahead.Find(name, &problemsAhead);
        const auto b = onDemand.Find(name, &problemsOnDemand);
        EXPECT_EQ(problemsAhead, problemsOnDemand);
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b));
        // Without this line both libraries could refuse a good sound alike and still agree.
        ASSERT_EQ(static_cast<bool>(a), std::string(name) != "broken");
        if (a) {
            // Holds for "hiss" only while noise comes out the same on each render.
            EXPECT_EQ(a->samples(), b->samples());
            EXPECT_EQ(a->name(), name);
            EXPECT_EQ(ahead.Find(name), a) << "kept";
        }
    }
}

// A sound's name is a file name in the sounds folder, never a path: '-' belongs to names, '/' and
// '.' would reach outside it (a file of that name waits there to be found).
TEST(SoundLibraryTest, ANameWithADashIsASoundOneWithASlashOrADotIsRefused) {
    TempDir dir;
    const std::string beep = R"({"kind": "sound", "layers": [{"wave": "sine", "frequency": 440, "decay": 0.1, "release": 0.05}]})";
    std::filesystem::create_directories(dir.path() + "/sounds/sub");
    for (const char* file : {"/sounds/zone-5.json", "/sounds/sub/beep.json", "/sounds/a.b.json", "/outside.json"})
        std::ofstream(dir.path() + file) << beep;
    // The library's folder is one level below the temporary one, so "../outside" would lead to the
    // outside.json written above. With a good sound behind each refused name, a refusal can come
    // only from the name.
    engine::SoundLibrary library(dir.path() + "/sounds");
    const struct {
        const char* name;
        bool found;
    } cases[] = {{"zone-5", true}, {"sub/beep", false}, {"a.b", false}, {"../outside", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        EXPECT_EQ(static_cast<bool>(library.Find(c.name, &problems)), c.found);
        if (c.found) continue;
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("a sound name of letters, digits, '_' and '-' expected"), std::string::npos) << problems[0];
    }
}

} // namespace
