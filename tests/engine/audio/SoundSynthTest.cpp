#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/Wav.h"
#include "engine/data/DataLoader.h"

namespace {

std::vector<std::string> Check(const std::string& text) {
    std::vector<std::string> problems;
    engine::SoundDesc desc;
    if (engine::DataLoader::LoadRecord(text, "s.json", "sound", desc, problems)) engine::SoundSynth::Check(desc, "s.json", problems);
    return problems;
}

TEST(SoundSynthTest, BadSoundFilesAreRefusedWithTheirPath) {
    auto repeated = [](const std::string& item, int times) {
        std::string list;
        for (int i = 0; i < times; ++i) list += (i ? ", " : "") + item;
        return list;
    };
    const std::string layers65 = R"({"kind": "sound", "layers": [)" + repeated("{}", 65) + "]}";
    const std::string parts17 = R"({"kind": "sound", "music": {"bars": 1, "parts": [)" + repeated(R"({"notes": "C4"})", 17) + "]}}";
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
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
    EXPECT_TRUE(Check(R"({"kind": "sound", "music": {"bars": 1, "parts": [{"notes": "C4+E4:2 - | F#3:0.5 Bb2:1.5"}]}})").empty());
}

// Every game sound must be fit to ship: no clipping, no click where it starts or stops, music
// long enough and seamless where it loops.
TEST(SoundSynthTest, TheGameSoundsRenderCleanly) {
    engine::SoundLibrary library(std::string(ASSETS_DIR) + "/sounds");
    const auto names = library.Names();
    for (const char* needed : {"jump", "land", "swing", "hit", "shot", "pickup", "gate", "trampoline", "hurt", "death",
                               "finish_zone", "tier_up", "finish", "music"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<std::string> problems;
        const auto clip = library.Find(name, &problems);
        ASSERT_TRUE(clip) << (problems.empty() ? "" : problems[0]);
        const auto& s = clip->samples();
        ASSERT_GT(s.size(), 100u);
        int peak = 0;
        int step = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(int(s[i])));
            if (i > 0) step = std::max(step, std::abs(int(s[i]) - int(s[i - 1])));
        }
        EXPECT_LE(peak, 29204) << "peaks above -1 dBFS, where a phone's converter may clip";
        if (clip->loopable()) {
            EXPECT_GE(clip->length(), 30.0f);
            EXPECT_LE(std::abs(int(s.front()) - int(s.back())), std::max(step, 200)) << "a click at the loop seam";
        } else {
            EXPECT_LT(std::abs(int(s.front())), 200) << "a click at the start";
            EXPECT_LT(std::abs(int(s.back())), 200) << "a click at the end";
        }
    }
}

TEST(SoundSynthTest, WavFilesRoundTripAndBadOnesAreRefused) {
    TempDir dir;
    auto clip = std::make_shared<engine::AudioClip>("x", 22050, std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768});
    std::string error;
    ASSERT_TRUE(engine::Wav::Write(dir.path() + "/x.wav", *clip, error)) << error;
    auto back = engine::Wav::Read(dir.path() + "/x.wav", "x", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->samples(), clip->samples());
    EXPECT_EQ(back->sampleRate(), 22050);

    for (const std::string& bytes : {std::string("RIFF....WAVE"), std::string("hello"),
                                    std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x03\0\x01\0\x44\xac\0\0\0\0\0\0\x04\0\x20\0", 36),
                                    std::string("RIFF\x24\0\0\0WAVEdata\xff\xff\0\0", 20)}) {
        error.clear();
        EXPECT_FALSE(engine::Wav::Parse(bytes, "bad", error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace

namespace {

// Sounds made ahead on the library's thread are the ones Find would make, and a broken file is
// refused with the same problems.
TEST(SoundLibraryTest, SoundsMadeAheadMatchThoseMadeOnDemandAndBrokenOnesAreRefusedTheSame) {
    TempDir dir;
    std::ofstream(dir.path() + "/beep.json") << R"({"kind": "sound", "layers": [{"wave": "sine", "frequency": 440, "decay": 0.1, "release": 0.05}]})";
    std::ofstream(dir.path() + "/hiss.json") << R"({"kind": "sound", "layers": [{"wave": "noise", "frequency": 200, "decay": 0.05, "release": 0.05}]})";
    std::ofstream(dir.path() + "/broken.json") << R"({"kind": "sound", "layers": 3})";
    engine::SoundLibrary ahead(dir.path()), onDemand(dir.path());
    ahead.MakeAllAhead();
    for (const char* name : {"beep", "hiss", "broken"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> problemsAhead, problemsOnDemand;
        const auto a = ahead.Find(name, &problemsAhead);
        const auto b = onDemand.Find(name, &problemsOnDemand);
        EXPECT_EQ(problemsAhead, problemsOnDemand);
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b));
        ASSERT_EQ(static_cast<bool>(a), std::string(name) != "broken");
        if (a) {
            EXPECT_EQ(a->samples(), b->samples());
            EXPECT_EQ(a->name(), name);
        }
    }
}

} // namespace
