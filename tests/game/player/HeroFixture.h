#pragma once
// A stage of a few objects around the real hero template: the event hub with a listener that
// counts the hero's events, a spawn point, floor tiles, the power and multiplier labels, and the
// hero placed from assets/templates/Hero.json. Tests add what they need before Load().
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/GameWorld.h"
#include "TempDir.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Action.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvent.h"
#include "game/core/IEventCheck.h"
#include "game/player/Player.h"
#include "game/stage/GameCanvas.h"

namespace herotest {

// Counts what the hub raises; subscribes before the hero's first spawn (it stands before the hero
// in the scene, so its Start runs first).
class HeroEvents : public engine::Behaviour {
public:
    int on = 0, off = 0, start = 0;
    void On() { ++on; }
    void Off() { ++off; }
    void Begin() { ++start; }
    void Start() override {
        auto& hub = *game::GameEvent::current;
        hub.OnPlayerOn.Subscribe(engine::Action::Of<&HeroEvents::On>(this));
        hub.OnPlayerOff.Subscribe(engine::Action::Of<&HeroEvents::Off>(this));
        hub.OnPlayerStart.Subscribe(engine::Action::Of<&HeroEvents::Begin>(this));
    }
    static void Reflect(engine::TypeDecl&) {}
};

// A course element that only counts the heroes handed to it.
class CountingElement : public engine::Behaviour, public game::IEventCheck {
public:
    int checks = 0;
    void Check(game::Player&) override { ++checks; }
    static void Reflect(engine::TypeDecl&) {}
};

// A teleport pad: sends the hero that enters it to `to` (the course's own pad does the same).
class TestPad : public engine::Behaviour, public game::IEventCheck {
public:
    engine::Vector3 to;
    int sent = 0;
    void Check(game::Player& player) override {
        ++sent;
        player.Teleport(to);
    }
    static void Reflect(engine::TypeDecl& d) { d.Field("to", &TestPad::to); }
};

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.emplace(data.path());
        engine::TypeRegistry::Get().Add<HeroEvents>("HeroTestEvents");
        engine::TypeRegistry::Get().Add<CountingElement>("HeroTestElement");
        engine::TypeRegistry::Get().Add<TestPad>("HeroTestPad");
    }
    void TearDown() override { game.reset(); }

    // A solid box on the Ground layer: `at` is its centre, `size` its full extents.
    static std::string Box(const std::string& name, const std::string& at, const std::string& size, const char* layer = "Ground") {
        return R"({"name": ")" + name + R"(", "layer": ")" + layer + R"(", "transform": {"position": )" + at +
               R"(}, "components": [{"type": "BoxCollider", "size": )" + size + "}]},\n";
    }
    // Loads the stage with `extra` objects (each ending in ",\n") and the hero facing `yaw`. A test
    // floor may face any way, so the follow camera pans the full circle unless `courseRange`, which
    // keeps the template's own range about the stages' way (+z).
    void Load(const std::string& extra = Box("Floor", "[0, -0.5, 20]", "[10, 1, 60]"), float yaw = 0.0f, bool courseRange = false) {
        const std::string pan = courseRange ? "" : R"(, {"object": "FollowCamera", "component": "FollowCamera", "fields": {
                "panAxis": {"value": 0, "min": 0, "max": 360, "wrap": true}}})";
        const std::string scene = R"({"kind": "scene", "objects": [
            {"id": "audio", "name": "Audio", "components": [{"type": "ManagerAudio", "PlayerSFX": {"object": "sfx"}, "PlayerMP3": {"object": "mp3"}}]},
            {"id": "sfx", "name": "SFX", "parent": "audio", "components": [{"type": "AudioSource"}]},
            {"id": "mp3", "name": "MP3", "parent": "audio", "components": [{"type": "AudioSource"}]},
            {"name": "Events", "components": [{"type": "GameEvent"}]},
            {"name": "Listener", "components": [{"type": "HeroTestEvents"}]},
            {"id": "spawn", "name": "Spawn", "transform": {"rotation": [0, )" +
                                  std::to_string(yaw) + R"(, 0]}, "components": [{"type": "SpawnPoint"}]},
            {"id": "canvas", "name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
            {"id": "power", "name": "Power", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"id": "multi", "name": "Multi", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            )" + extra + R"(
            {"id": "hero", "template": "Hero", "set": [{"component": "Player", "fields": {
                "pointSpawn": {"object": "spawn"}, "textPower": {"object": "power"}, "textMulti": {"object": "multi"}}})" +
                                  pan + "]}]}";
        const std::string path = data.path() + "/stage.json";
        std::ofstream(path) << scene;
        ASSERT_TRUE(game->world->LoadSceneFileNow(path));
        hero = game->FindComponent<game::Player>("Hero");
        events = game->FindComponent<HeroEvents>("Listener");
        ASSERT_TRUE(hero && events);
        game->Frame();
    }
    void Frames(int n) { game->Frames(n); }
    // A finger on the screen for one frame: the first one sets the hero running.
    void Tap() {
        auto& input = *engine::InputSystem::Of(*game->world);
        input.Down(engine::InputSystem::ScriptSource(0), {270, 300});
        game->Frame();
        input.Up(engine::InputSystem::ScriptSource(0));
        game->Frame();
    }
    // Frames until the hero stands again (at most `limit`); false if it never did.
    bool UntilGrounded(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (hero->grounded && hero->onFloor) return true;
            game->Frame();
        }
        return hero->grounded;
    }
    // The game's HUD, for tests that look at the power-up icons (the hero finds it by its tag).
    static std::string Hud() { return R"({"id": "hud", "template": "HUD/GameCanvas"},
)"; }
    // Whether the HUD shows the icon of power-up slot `icon` (Player::Icon).
    bool IconShown(int icon) const { return hero->gameCanvas->powIcon[static_cast<std::size_t>(icon)]->activeSelf(); }
    std::string Multi() const { return game->FindComponent<engine::Text>("Multi")->text; }
    std::string PowerLabel() const { return game->FindComponent<engine::Text>("Power")->text; }
    // How many times the clip has started since the stage loaded.
    int Played(const std::string& clip) const { return game->Played(clip); }
    float HorizontalSpeed() const { return engine::Vector3(hero->myVelocity.x, 0.0f, hero->myVelocity.z).magnitude(); }

    TempDir data;
    std::optional<gametest::GameWorld> game;
    game::Player* hero = nullptr;
    HeroEvents* events = nullptr;
};

} // namespace herotest
