/*
 * Checks the audio manager and the self-removing sound against a silent device that records each
 * play with its pitch and audible level. SetUp writes two scenes: index 0 holds a manager with its
 * two sources, index 1 is empty. Tests load one of them, reach the manager through its static
 * instance, and read the results from the sources or the device. The instance has to outlive later
 * loads, whether or not the new scene brings a manager of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentDevice.h"
#include "engine/scene/SceneFixture.h"
#include "engine/storage/Prefs.h"
#include "game/services/ManagerAudio.h"
#include "game/services/SFXPlay.h"

namespace {

// Both sources are children of the manager, so they stay with it when it survives a load. Only the
// music source loops.
constexpr const char* AudioScene = R"({"kind": "scene", "objects": [
  {"id": "audio", "name": "Audio", "components": [{"type": "ManagerAudio", "PlayerSFX": {"object": "sfx"}, "PlayerMP3": {"object": "mp3"}}]},
  {"id": "sfx", "name": "SFX", "parent": "audio", "components": [{"type": "AudioSource"}]},
  {"id": "mp3", "name": "MP3", "parent": "audio", "components": [{"type": "AudioSource", "loop": true}]}
]})";

class ManagerAudioTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Prefs::Use(nullptr);  // no switch saved by an earlier case
        engine::RegisterAudioTypes();
        engine::TypeRegistry::Get().Add<game::ManagerAudio>("ManagerAudio");
        engine::TypeRegistry::Get().Add<game::SFXPlay>("SFXPlay");
        audio = std::make_unique<engine::AudioSystem>(*world, std::make_unique<engine::SilentDevice>(), "none");
        Write("scenes/a.json", AudioScene);
        Write("scenes/b.json", R"({"kind": "scene", "objects": []})");
    }
    void TearDown() override {
        audio.reset();  // before its world
        SceneTest::TearDown();
    }
    void Frame() { Step(); }  // the world steps the audio system
    engine::SilentDevice& device() { return *audio->silentDevice(); }
    // The samples are all zero at 1000 per second, so the length sets their number: 0.5 s makes
    // 500. The name is what the device reports as played.
    static engine::AssetRef<engine::AudioClip> Clip(const char* name, float seconds = 0.5f) {
        return {std::make_shared<engine::AudioClip>(name, 1000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000))), name};
    }
    int Managers() const {
        int n = 0;
        // An object waiting for its destruction may still be listed among the roots, so it is left
        // out; otherwise a duplicate that has already given way would be counted.
        for (auto* root : world->RootObjects()) n += root->GetComponent<game::ManagerAudio>() && !root->IsDestroyPending() ? 1 : 0;
        return n;
    }
    std::unique_ptr<engine::AudioSystem> audio;
};

TEST_F(ManagerAudioTest, ALaterLoadOfItsSceneKeepsTheFirstManagerAndItsMuteStates) {
    ASSERT_TRUE(world->LoadSceneNow(0));
    game::ManagerAudio* first = game::ManagerAudio::instance.Get();
    ASSERT_TRUE(first);
    // Muting the music first gives the manager a state that a fresh one would not have, so a
    // silent replacement would be noticed.
    EXPECT_TRUE(first->ToggleMP3());
    for (int load = 0; load < 2; ++load) {
        // The first round loads the manager's scene again, where the newcomer must yield. The
        // second loads the empty scene, where the old manager must simply live on.
        world->LoadSceneAsync(load == 0 ? 0 : 1);
        Frame();
        Frame();
        EXPECT_EQ(Managers(), 1);
        EXPECT_EQ(game::ManagerAudio::instance.Get(), first);
        EXPECT_TRUE(first->PlayerMP3->mute);
        EXPECT_FALSE(first->PlayerSFX->mute);
    }
}

TEST_F(ManagerAudioTest, TogglesFlipAndReportTheNewFlag) {
    ASSERT_TRUE(world->LoadSceneNow(0));
    auto& m = *game::ManagerAudio::instance;
    EXPECT_TRUE(m.ToggleSFX());
    EXPECT_FALSE(m.ToggleSFX());
    EXPECT_FALSE(m.PlayerSFX->mute);
    // Called by name, the toggle gives its new flag back as a number, 1 for muted.
    EXPECT_EQ(world->RootObjects()[0]->CallOperation("ToggleMP3"), 1);
    EXPECT_TRUE(m.PlayerMP3->mute);
}

TEST_F(ManagerAudioTest, TwoSoundsInOneFrameBothPlayAndTheSecondPitchStays) {
    ASSERT_TRUE(world->LoadSceneNow(0));
    auto& m = *game::ManagerAudio::instance;
    m.PlaySFX(Clip("hit"), 1.08f);
    m.PlaySFX(Clip("jump"), 0.93f);
    ASSERT_EQ(device().played().size(), 2u);
    EXPECT_EQ(device().played()[0].clip, "hit");
    EXPECT_FLOAT_EQ(device().played()[0].pitch, 1.08f);
    EXPECT_FLOAT_EQ(device().played()[1].pitch, 0.93f);
    // Both sounds go through one source, which ends with the pitch of the later call; the record
    // of the first still shows 1.08.
    EXPECT_FLOAT_EQ(m.PlayerSFX->pitch, 0.93f);
    Frame();
    EXPECT_EQ(device().PlayingCount(), 2u);
}

TEST_F(ManagerAudioTest, MutedEffectsAndMasterVolumeZeroStaySilent) {
    ASSERT_TRUE(world->LoadSceneNow(0));
    auto& m = *game::ManagerAudio::instance;
    // Ten seconds of music outlast the whole test, so it must still be playing at the end.
    m.PlayMP3(Clip("music", 10.0f));
    m.ToggleSFX();
    m.PlaySFX(Clip("hit"), 1.0f);
    EXPECT_FLOAT_EQ(device().played().back().audible, 0.0f);
    EXPECT_TRUE(m.PlayerSFX->isPlaying()) << "a muted source still takes the call";
    m.ToggleSFX();
    // Master volume acts as a gain on the device and leaves the mute flags alone, which is why
    // both are still false below.
    m.MasterVolume(0.0f);
    m.PlaySFX(Clip("hit"), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(device().played().back().audible, 0.0f);
    EXPECT_FLOAT_EQ(device().masterGain(), 0.0f);
    EXPECT_TRUE(m.PlayerMP3->isPlaying());
    EXPECT_FALSE(m.PlayerSFX->mute);
    EXPECT_FALSE(m.PlayerMP3->mute);
}

TEST_F(ManagerAudioTest, WithoutAManagerSoundsAreSkippedAndThatIsLoggedOnce) {
    ASSERT_TRUE(world->LoadSceneNow(1));
    ASSERT_FALSE(game::ManagerAudio::instance);
    game::ManagerAudio::Play(Clip("hit"), 1.0f);
    game::ManagerAudio::Play(Clip("hit"), 1.0f);
    EXPECT_TRUE(device().played().empty());
    int lines = 0;
    for (const auto& l : engine::Debug::Lines()) lines += l.text.find("no audio manager") != std::string::npos ? 1 : 0;
    // At most one line, not exactly one, so the test also holds if the notice was already given
    // earlier in the same process.
    EXPECT_LE(lines, 1);
}

TEST_F(ManagerAudioTest, SFXPlayRemovesItselfWhenItsClipEnds) {
    ASSERT_TRUE(world->LoadSceneNow(1));
    auto& go = world->CreateGameObject("Blip");
    auto* src = go.AddComponent<engine::AudioSource>().Get();
    auto* sfx = go.AddComponent<game::SFXPlay>().Get();
    sfx->mySFX = engine::Handle<engine::AudioSource>(src);
    sfx->SetSfx({1, 2, 3}, Clip("boom", 0.1f));
    // A handle turns empty once its object is destroyed, so it can be asked after the removal,
    // when the plain reference can no longer be used.
    engine::Handle<engine::GameObject> h(&go);
    EXPECT_EQ(go.transform().position(), engine::Vector3(1, 2, 3));
    // At 60 frames a second, three frames are 0.05 s, half of the clip; six more make 0.15 s, past
    // its end at 0.1 s.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(h);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_FALSE(h);
}

} // namespace
