#pragma once
// A world over the game's own assets with every engine module installed (headless, silent) and
// the game's types registered, the way the app builds one; its save store lives in a fresh
// folder. For tests and benchmarks that load the real scenes.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentDevice.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"

namespace gametest {

class GameWorld {
public:
    explicit GameWorld(const std::string& dataDir) {
        engine::Debug::SetConsole(false);
        engine::Debug::Clear();
        engine::Time::Reset();
        engine::Random::InitState(0);
        engine::Screen::SetSize(540, 960);
        std::vector<std::string> problems;
        settings_.assetsDir = ASSETS_DIR;
        if (!engine::LoadProjectSettings(std::string(ASSETS_DIR) + "/project.json", settings_, problems))
            for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        store_.Open(dataDir);
        engine::Prefs::Use(&store_);
        world = std::make_unique<engine::World>(settings_);
        engine::data::Install(*world);
        physics = engine::InstallPhysics(*world);
        navigation = engine::InstallNavigation(*world);
        render = engine::InstallRender(*world);
        ui = engine::InstallUi(*world);
        input = engine::InstallInput(*world);
        audio = engine::InstallAudio(*world, {true, std::string(ASSETS_DIR) + "/sounds"});
        animation = engine::InstallAnimation(*world, std::string(ASSETS_DIR) + "/animation");
        cameras = engine::InstallCameras(*world);
        game::RegisterGameTypes();
    }
    ~GameWorld() {
        cameras.reset();
        animation.reset();
        audio.reset();
        input.reset();
        ui.reset();
        render.reset();
        navigation.reset();
        physics.reset();
        world.reset();
        engine::Prefs::Use(nullptr);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    void Frame() { world->Step(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The first object of the running scene with that name, depth first; null when none.
    engine::GameObject* Find(const std::string& name) const {
        std::function<engine::GameObject*(engine::Transform&)> walk = [&](engine::Transform& t) -> engine::GameObject* {
            if (t.gameObject().name() == name) return &t.gameObject();
            for (engine::Transform* child : t.children())
                if (auto* found = walk(*child)) return found;
            return nullptr;
        };
        for (engine::GameObject* root : world->RootObjects())
            if (auto* found = walk(root->transform())) return found;
        return nullptr;
    }
    template <class T>
    T* FindComponent(const std::string& objectName) const {
        engine::GameObject* go = Find(objectName);
        return go ? go->GetComponent<T>().Get() : nullptr;
    }
    engine::SilentDevice& device() { return *audio->silentDevice(); }
    engine::PrefsStore& store() { return store_; }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::PhysicsSystem> physics;
    std::unique_ptr<engine::NavigationSystem> navigation;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::AnimationSystem> animation;
    std::unique_ptr<engine::CameraSystem> cameras;

private:
    engine::ProjectSettings settings_;
    engine::PrefsStore store_;
};

} // namespace gametest
