#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace {

// The device on OpenAL Soft's null backend, which mixes without a sound card; null (and `why`)
// where that backend is missing.
auto OpenNullDevice(std::string& why) {
    engine::Debug::SetConsole(false);
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto device = engine::OpenOpenAlDevice(why);
    unsetenv("ALSOFT_DRIVERS");
    return device;
}

// On the null backend the device's own bookkeeping (voice ids, stealing the oldest one-shot when
// all voices are busy) runs on any machine.
TEST(OpenAlDeviceTest, VoicesStartStopAndTheOldestOneShotMakesRoom) {
    std::string why;
    auto device = OpenNullDevice(why);
    if (!device) GTEST_SKIP() << "OpenAL Soft has no null backend here: " << why;

    auto clip = std::make_shared<engine::AudioClip>("tone", 22050, std::vector<std::int16_t>(22050, 1000));
    engine::VoiceSettings music;
    music.loop = true;
    const engine::VoiceId looping = device->Start(clip, music);
    ASSERT_NE(looping, 0u);
    EXPECT_TRUE(device->IsPlaying(looping));

    std::vector<engine::VoiceId> shots;
    for (int i = 0; i < 40; ++i) shots.push_back(device->Start(clip, {}));
    for (auto id : shots) EXPECT_NE(id, 0u);
    EXPECT_FALSE(device->IsPlaying(shots[0])) << "the oldest one-shot gave its voice to a later one";
    EXPECT_TRUE(device->IsPlaying(shots.back()));
    EXPECT_TRUE(device->IsPlaying(looping)) << "a looping voice is never taken";

    device->Stop(looping);
    EXPECT_FALSE(device->IsPlaying(looping));
    device->Advance(0.1f);
}

// OpenAL is right-handed (-z ahead): a listener turned to face our +x and tipped down faces AL's +x
// and down, its up leaning forward.
TEST(OpenAlDeviceTest, TheListenerFacesWhereItsRotationTurnsIt) {
    std::string why;
    auto device = OpenNullDevice(why);
    if (!device) GTEST_SKIP() << "OpenAL Soft has no null backend here: " << why;
    device->SetListener({1, 2, 3}, engine::Quaternion::Euler(30, 90, 0), 0.5f);
    ALfloat p[3], o[6], gain = 0.0f;
    alGetListenerfv(AL_POSITION, p);
    alGetListenerfv(AL_ORIENTATION, o);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], 2.0f);
    EXPECT_FLOAT_EQ(p[2], -3.0f);
    const float c = std::cos(30.0f * 3.14159265f / 180.0f), s = std::sin(30.0f * 3.14159265f / 180.0f);
    const float at[3] = {c, -s, 0.0f}, up[3] = {s, c, 0.0f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(o[k], at[k], 1e-5f) << "at " << k;
        EXPECT_NEAR(o[3 + k], up[k], 1e-5f) << "up " << k;
    }
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

// --mute plays on the silent device even where a real one would open; without it the real one is
// taken.
TEST(OpenAlDeviceTest, MutePicksTheSilentDeviceAndOtherwiseTheRealOne) {
    engine::Debug::SetConsole(false);
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string why;
    const bool real = static_cast<bool>(engine::OpenOpenAlDevice(why));
    for (const bool mute : {true, false}) {
        SCOPED_TRACE(mute ? "--mute" : "with sound");
        engine::World world;
        const auto audio = engine::InstallAudio(world, {mute, "none"});
        EXPECT_EQ(audio->silentDevice() != nullptr, mute || !real);
    }
    unsetenv("ALSOFT_DRIVERS");
    if (!real) GTEST_SKIP() << "OpenAL Soft has no null backend here: " << why;
}

} // namespace
