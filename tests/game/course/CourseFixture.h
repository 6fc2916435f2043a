#pragma once
// Course elements on the game's real world (every module, the game's types and sounds), built in
// code a few objects at a time: a hero that takes power and shows it, an audio manager whose
// one-shots the silent device keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Asset.h"
#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/player/Player.h"
#include "game/services/ManagerAudio.h"

namespace coursetest {

class CourseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& audio = game.world->CreateGameObject("Audio");
        engine::GameObject& sfx = game.world->CreateGameObject("SFX", &audio.transform());
        sfx.AddComponent<engine::AudioSource>();
        audio.AddComponent<game::ManagerAudio>()->PlayerSFX = sfx.GetComponent<engine::AudioSource>();
    }

    // A hero that only holds power and shows it: its object stays inactive, so none of its own
    // moments run; course elements act on it directly.
    game::Player& Hero(float power = 0.0f) {
        engine::GameObject& go = game.world->CreateGameObject("Hero");
        go.SetActive(false);
        engine::GameObject& label = game.world->CreateGameObject("Power");
        auto hero = go.AddComponent<game::Player>();
        hero->textPower = label.AddComponent<engine::Text>();
        hero->power = power;
        return *hero;
    }
    static engine::AssetRef<engine::AudioClip> Clip(const std::string& name) {
        return {engine::AssetRegistry::Get().Find<engine::AudioClip>(name), name};
    }
    // Clips played as one-shots so far, in order.
    std::vector<std::string> Played() const { return game.Played(); }

    TempDir data;
    gametest::GameWorld game{data.path()};
};

} // namespace coursetest
