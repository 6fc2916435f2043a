#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundMeter.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

// A world whose sound plays on the silent device, with one source.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        engine::Time::Reset();
        engine::RegisterAudioTypes();
        audio = std::make_unique<engine::AudioSystem>(world, std::make_unique<engine::SilentDevice>(), "none");
        source = world.CreateGameObject("Speaker").AddComponent<engine::AudioSource>().Get();
    }
    engine::SilentDevice& device() { return *audio->silentDevice(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);  // the world steps the audio system
    }
    static engine::AudioClipPtr Clip(const char* name, float seconds) {
        return std::make_shared<engine::AudioClip>(name, 1000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
    }

    engine::World world;
    std::unique_ptr<engine::AudioSystem> audio;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsOverlapEachAtThePitchItStartedWith) {
    const auto a = Clip("a", 0.5f), b = Clip("b", 0.5f);
    source->pitch = 1.1f;
    source->PlayOneShot(a);
    source->pitch = 0.9f;
    source->PlayOneShot(b);
    ASSERT_EQ(device().played().size(), 2u);
    EXPECT_FLOAT_EQ(device().played()[0].pitch, 1.1f);
    EXPECT_FLOAT_EQ(device().played()[1].pitch, 0.9f);
    EXPECT_EQ(device().PlayingCount(), 2u);
    EXPECT_EQ(audio->oneShotCounts().at("a"), 1);
    Frames(10);  // a pitch change on the source does not reach voices already playing
    EXPECT_EQ(device().PlayingCount(), 2u);
    EXPECT_TRUE(source->isPlaying());
    Frames(40);  // 0.5 s at 1.1 ends first, then at 0.9 the other (0.55 s)
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceAndLoopsUntilStopped) {
    source->clip = {Clip("music", 0.1f), "music"};
    source->loop = true;
    source->Play();
    source->Play();
    EXPECT_EQ(device().PlayingCount(), 1u);
    Frames(30);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device().PlayingCount(), 0u);
}

// A source set to play on awake starts its clip when its object first becomes active (the music of
// a scene); one that is not waits to be told.
TEST_F(AudioSourceTest, APlayOnAwakeSourceStartsWhenItsObjectWakes) {
    for (const bool onAwake : {true, false}) {
        SCOPED_TRACE(onAwake ? "on awake" : "told");
        engine::GameObject& speaker = world.CreateGameObject("Music");
        speaker.SetActive(false);
        auto music = speaker.AddComponent<engine::AudioSource>();
        music->clip = {Clip("theme", 1.0f), "theme"};
        music->playOnAwake = onAwake;
        EXPECT_FALSE(music->isPlaying()) << "not before it is active";
        speaker.SetActive(true);
        EXPECT_EQ(music->isPlaying(), onAwake);
        music->Stop();
    }
}

// The listener's place and facing reach the device each frame (a 3D sound to its right is heard on
// its right).
TEST_F(AudioSourceTest, TheListenerGivesTheDeviceItsPlaceAndFacing) {
    engine::GameObject& ears = world.CreateGameObject("Ears");
    ears.AddComponent<engine::AudioListener>();
    ears.transform().SetPosition({3, 1, -2});
    ears.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Frames(1);
    EXPECT_EQ(device().listenerPosition(), engine::Vector3(3, 1, -2));
    EXPECT_EQ(device().listenerRotation() * engine::Vector3::forward, engine::Vector3::right);
}

TEST_F(AudioSourceTest, MuteAndMasterVolumeSilenceWithoutStopping) {
    source->clip = {Clip("music", 5.0f), "music"};
    source->Play();
    source->mute = true;
    source->PlayOneShot(Clip("shot", 5.0f));
    EXPECT_FLOAT_EQ(device().played().back().audible, 0.0f) << "a muted source starts silent";
    Frames(1);
    EXPECT_EQ(device().PlayingCount(), 2u);
    source->mute = false;
    engine::AudioListener::SetVolume(0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(device().masterGain(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->mute);
    engine::AudioListener::SetVolume(2.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

// A sword sweeping a crowd asks for its hit once per enemy in one frame; stacked in phase at
// full gain they would only clip. Other sounds of the frame, and the next frame, are not held back.
TEST_F(AudioSourceTest, ACrowdOfOneSoundInOneFrameStaysUnderTwiceOne) {
    const auto hit = Clip("hit", 0.2f), jump = Clip("jump", 0.2f);
    source->volume = 0.8f;
    for (int i = 0; i < 12; ++i) source->PlayOneShot(hit);
    source->PlayOneShot(jump);
    const int limit = engine::AudioSystem::MaxStartsPerClipPerFrame;
    ASSERT_EQ(device().played().size(), std::size_t(limit) + 1);
    float sum = 0.0f;
    for (int i = 0; i < limit; ++i) {
        EXPECT_FLOAT_EQ(device().played()[std::size_t(i)].gain, 0.8f * std::ldexp(1.0f, -i)) << i;
        sum += device().played()[std::size_t(i)].gain;
    }
    EXPECT_LT(sum, 2.0f * 0.8f);
    EXPECT_FLOAT_EQ(device().played().back().gain, 0.8f) << "another clip starts whole";
    EXPECT_EQ(audio->oneShotCounts().at("hit"), limit);
    EXPECT_EQ(audio->droppedCounts().at("hit"), 12 - limit);
    Frames(1);
    source->PlayOneShot(hit);
    EXPECT_FLOAT_EQ(device().played().back().gain, 0.8f) << "a new frame starts whole";
}

// The silent device's mix is what a card would add up: voices sum at their gains, and what passes
// full scale is counted as clipped.
TEST_F(AudioSourceTest, TheSilentMixSumsVoicesAndCountsClipping) {
    auto level = [](const char* name, std::int16_t value) {
        return std::make_shared<engine::AudioClip>(name, 1000, std::vector<std::int16_t>(500, value));
    };
    source->volume = 0.5f;
    source->PlayOneShot(level("a", 32767));
    Frames(1);
    EXPECT_NEAR(device().mixPeak(), 0.5f, 1e-3f);
    source->PlayOneShot(level("b", 16384));
    Frames(1);
    EXPECT_NEAR(device().mixPeak(), 0.75f, 1e-3f);
    EXPECT_EQ(device().mixClipped(), 0);
    source->volume = 1.0f;
    Frames(1);
    EXPECT_NEAR(device().mixPeak(), 1.5f, 1e-3f);
    EXPECT_EQ(device().mixClipped(), engine::SilentDevice::MixRate / 60) << "the whole frame";
    Frames(40);
    const float peak = device().mixPeak();
    Frames(5);  // both have ended: nothing more is mixed
    EXPECT_EQ(device().mixPeak(), peak);
}

// The loudest moment of a fight with the game's own sounds: the sword swings into a crowd and hits
// a dozen at once over the music.
TEST_F(AudioSourceTest, ASwordThroughACrowdOverTheMusicStaysUnderFullScale) {
    engine::SoundLibrary sounds(std::string(ASSETS_DIR) + "/sounds");
    auto music = world.CreateGameObject("Music").AddComponent<engine::AudioSource>().Get();
    music->clip = {sounds.Find("music"), "music"};
    music->volume = 0.6f;  // as the scenes play it
    music->loop = true;
    music->Play();
    Frames(60);
    source->PlayOneShot(sounds.Find("swing"));
    for (int i = 0; i < 12; ++i) {
        source->pitch = 0.9f + 0.2f * static_cast<float>(i % 5) / 4.0f;
        source->PlayOneShot(sounds.Find("hit"));
    }
    Frames(30);
    EXPECT_LE(engine::SoundMeter::ToDb(device().mixPeak()), -1.0f);
    EXPECT_EQ(device().mixClipped(), 0);
}

// The player's mute key silences everything without touching what the game set: the master
// volume it chose comes back on unmute, and the game's own mute flags stay its own.
TEST_F(AudioSourceTest, ThePlayersMuteSilencesAllAndGivesBackTheGamesVolume) {
    source->clip = {Clip("music", 5.0f), "music"};
    source->Play();
    engine::AudioListener::SetVolume(0.5f);
    audio->SetMuted(true);
    EXPECT_FLOAT_EQ(device().masterGain(), 0.0f);
    source->PlayOneShot(Clip("shot", 1.0f));
    EXPECT_FLOAT_EQ(device().played().back().audible, 0.0f);
    engine::AudioListener::SetVolume(0.7f);  // the game changes its volume while muted
    Frames(1);
    EXPECT_FLOAT_EQ(device().masterGain(), 0.0f) << "still muted";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->mute);
    audio->SetMuted(false);
    EXPECT_FLOAT_EQ(device().masterGain(), 0.7f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
}

TEST_F(AudioSourceTest, ADisabledOrDestroyedSourceFallsSilent) {
    source->PlayOneShot(Clip("a", 5.0f));
    source->gameObject().SetActive(false);
    EXPECT_EQ(device().PlayingCount(), 0u);
    source->gameObject().SetActive(true);
    source->PlayOneShot(Clip("a", 5.0f));
    engine::Destroy(&source->gameObject());
    Frames(1);
    EXPECT_EQ(device().PlayingCount(), 0u);
}

TEST(AudioWithoutSystemTest, SourcesAcceptEverythingAndPlayNothing) {
    engine::Debug::SetConsole(false);
    engine::RegisterAudioTypes();
    engine::World world;
    auto* s = world.CreateGameObject("Speaker").AddComponent<engine::AudioSource>().Get();
    s->PlayOneShot(std::make_shared<engine::AudioClip>("a", 1000, std::vector<std::int16_t>(10)));
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

} // namespace

#include "engine/animation/AnimationSystem.h"
#include "engine/data/DataLoader.h"

namespace {

// Clip and controller names in scene files are checked at load, like every other field.
TEST(AssetNamesTest, UnknownSoundsAndControllersAreRefusedAtLoad) {
    engine::Debug::SetConsole(false);
    engine::World world;
    auto audio = engine::InstallAudio(world, {true, std::string(ASSETS_DIR) + "/sounds"});
    auto animation = engine::InstallAnimation(world, std::string(ASSETS_DIR) + "/animation");
    struct Case {
        const char* component;
        const char* problem;
    } cases[] = {
        {R"({"type": "AudioSource", "clip": "jmp"})", "no sound clip named 'jmp'"},
        {R"({"type": "Animator", "controller": "Hreo"})", "no animation controller named 'Hreo'"},
        {R"({"type": "AudioSource", "clip": "jump"})", nullptr},
        {R"({"type": "Animator", "controller": "Hero"})", nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const std::string text = std::string(R"({"kind": "scene", "objects": [{"name": "A", "components": [)") + c.component + "]}]}";
        auto file = engine::DataLoader::LoadText(world, text, "a.json", std::nullopt, problems);
        if (!c.problem) {
            EXPECT_TRUE(file) << (problems.empty() ? "" : problems[0]);
            continue;
        }
        ASSERT_FALSE(problems.empty()) << c.component;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

} // namespace
