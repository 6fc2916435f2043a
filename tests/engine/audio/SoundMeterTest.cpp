#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/SoundMeter.h"

namespace {

std::vector<float> Sine(float hz, float amplitude, float seconds, int rate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return s;
}

// Reference levels a meter must read: a sine's peak and RMS, the K-weighting's lift of highs
// and cut of rumble, and where the centroid sits.
TEST(SoundMeterTest, SinesReadTheirKnownLevels) {
    struct Case {
        float hz, amplitude;
        int rate;
        float peakDb, rmsDb, loudestDb;  // loudest within 0.3 dB
    } cases[] = {
        {997, 1.0f, 48000, 0.0f, -3.01f, -3.0f},    // the standard's own check: a full-scale 1 kHz sine is -3
        {997, 0.5f, 44100, -6.02f, -9.03f, -9.0f},  // halved: 6 dB down, any rate
        {4000, 0.5f, 22050, -6.02f, -9.03f, -5.7f},  // the head lifts highs 3.3 dB over 1 kHz
        {30, 0.5f, 44100, -6.02f, -9.03f, -18.0f},  // rumble is cut 9 dB under 1 kHz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        const auto l = engine::SoundMeter::Measure(Sine(c.hz, c.amplitude, 1.0f, c.rate), c.rate);
        EXPECT_NEAR(l.seconds, 1.0f, 1e-3f);
        EXPECT_NEAR(l.peakDb, c.peakDb, 0.05f);
        EXPECT_NEAR(l.rmsDb, c.rmsDb, 0.05f);
        EXPECT_NEAR(l.loudestDb, c.loudestDb, 0.3f);
        EXPECT_NEAR(l.centroidHz, c.hz, c.hz * 0.1f + 25.0f);
    }
}

TEST(SoundMeterTest, ShortBurstsSilenceAndEnds) {
    // A 10 ms click in a second of silence is as loud in its 50 ms window as 10/50 of it would be.
    std::vector<float> burst(44100, 0.0f);
    const auto tone = Sine(997, 1.0f, 0.01f, 44100);
    std::copy(tone.begin(), tone.end(), burst.begin() + 20000);
    const auto b = engine::SoundMeter::Measure(burst, 44100);
    EXPECT_NEAR(b.loudestDb, -3.0f + 10.0f * std::log10(0.2f), 0.5f);
    EXPECT_FLOAT_EQ(b.edge, 0.0f);

    const auto silent = engine::SoundMeter::Measure(std::vector<float>(1000, 0.0f), 44100);
    EXPECT_EQ(silent.peakDb, engine::SoundMeter::Silence);
    EXPECT_EQ(silent.loudestDb, engine::SoundMeter::Silence);
    EXPECT_EQ(engine::SoundMeter::Measure(std::vector<float>{}, 44100).seconds, 0.0f);

    const auto ends = engine::SoundMeter::Measure(std::vector<float>{0.5f, 0.0f, -0.25f}, 44100);
    EXPECT_FLOAT_EQ(ends.edge, 0.5f);
    EXPECT_FLOAT_EQ(ends.seamStep, 0.75f);
}

} // namespace

#include <algorithm>
#include <map>
#include <string>

#include "engine/audio/SoundLibrary.h"

namespace {

// The game's sounds balanced against each other: what plays hundreds of times a run stays under
// what rewards a stage, hurts stay low, and the music stays under the effects.
TEST(SoundMeterTest, TheGameSoundsKeepTheirPlaces) {
    engine::SoundLibrary library(std::string(ASSETS_DIR) + "/sounds");
    std::map<std::string, engine::SoundLevels> l;
    for (const std::string& name : library.Names()) {
        const auto clip = library.Find(name);
        ASSERT_TRUE(clip) << name;
        l[name] = engine::SoundMeter::Measure(clip->samples(), clip->sampleRate());
    }
    const char* frequent[] = {"hit", "shot", "swing", "pickup", "land", "jump"};
    const char* rewards[] = {"finish", "tier_up", "castle_piece", "evaluated", "zone_1", "zone_2", "zone_3", "zone_4", "zone_5"};
    for (const char* f : frequent) {
        for (const char* r : rewards) {
            EXPECT_LE(l.at(f).loudestDb, l.at(r).loudestDb - 3.0f) << f << " is nearly as loud as " << r;
            EXPECT_LT(l.at(f).seconds, l.at(r).seconds) << f << " outlasts " << r;
        }
        EXPECT_LT(l.at("music").loudestDb, l.at(f).loudestDb) << "the music is over " << f;
        EXPECT_LT(l.at(f).seconds, 0.3f) << f;
    }
    for (const char* hurt : {"hurt", "death"})
        for (const char* r : {"finish", "tier_up", "evaluated", "pickup", "zone_1"})
            EXPECT_LT(l.at(hurt).centroidHz, l.at(r).centroidHz - 200.0f) << hurt << " is as bright as " << r;
}

} // namespace
