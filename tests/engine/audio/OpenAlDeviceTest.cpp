#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Debug.h"

namespace {

// OpenAL Soft's null backend mixes without a sound card, so the device's own bookkeeping (voice
// ids, stealing the oldest one-shot when all voices are busy) runs on any machine.
TEST(OpenAlDeviceTest, VoicesStartStopAndTheOldestOneShotMakesRoom) {
    engine::Debug::SetConsole(false);
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string why;
    auto device = engine::OpenOpenAlDevice(why);
    unsetenv("ALSOFT_DRIVERS");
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
    device->SetListener({1, 2, 3}, engine::Quaternion::identity, 0.5f);
    device->Advance(0.1f);
}

} // namespace
