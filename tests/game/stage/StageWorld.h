#pragma once
// A world with every engine module installed (headless, silent) and the game's types, over an
// assets folder of the test's own scenes beside the game's real templates, sounds, controllers
// and materials. Scenes go in with Scene(); Frames() steps the fixed 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/app/LocalAnalytics.h"
#include "engine/app/LocalSocial.h"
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
#include "engine/scene/TemplateStore.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"

namespace stagetest {

class StageWorld {
public:
    // `scenes`: the build list, files under scenes/ written later with Scene().
    explicit StageWorld(std::vector<std::string> scenes = {"Kingdom.json", "StageA.json", "StageB.json"}) {
        engine::Debug::SetConsole(false);
        engine::Debug::Clear();
        engine::Time::Reset();
        engine::Random::InitState(0);
        engine::Screen::SetSize(540, 960);
        namespace fs = std::filesystem;
        fs::create_directories(assets.path() + "/scenes");
        for (const char* shared : {"templates", "sounds", "animation", "materials"})
            fs::create_directory_symlink(fs::path(ASSETS_DIR) / shared, fs::path(assets.path()) / shared);
        std::vector<std::string> problems;
        EXPECT_TRUE(engine::LoadProjectSettings(std::string(ASSETS_DIR) + "/project.json", settings, problems));
        settings.assetsDir = assets.path();
        settings.scenes.clear();
        for (const auto& s : scenes) settings.scenes.push_back("scenes/" + s);
        world = std::make_unique<engine::World>(settings);
        engine::data::Install(*world);
        physics = engine::InstallPhysics(*world);
        navigation = engine::InstallNavigation(*world);
        render = engine::InstallRender(*world);
        ui = engine::InstallUi(*world);
        input = engine::InstallInput(*world);
        audio = engine::InstallAudio(*world, {true, assets.path() + "/sounds"});
        animation = engine::InstallAnimation(*world, assets.path() + "/animation");
        cameras = engine::InstallCameras(*world);
        world->Provide<engine::AnalyticsService>(&analytics);
        world->Provide<engine::SocialService>(&social);
        game::RegisterGameTypes();
    }
    ~StageWorld() {
        cameras.reset();
        animation.reset();
        audio.reset();
        input.reset();
        ui.reset();
        render.reset();
        navigation.reset();
        physics.reset();
        world.reset();
    }
    StageWorld(const StageWorld&) = delete;
    StageWorld& operator=(const StageWorld&) = delete;

    // Writes scenes/<file> from its objects (the text inside "objects": [...]).
    void Scene(const std::string& file, const std::string& objects) const {
        std::ofstream(assets.path() + "/scenes/" + file) << R"({"kind": "scene", "objects": [)" << objects << "]}";
    }
    // A copy of the template `name` in the running scene, as the scene would place it.
    engine::GameObject& Place(const std::string& name) const {
        std::vector<std::string> problems;
        engine::GameObject* source = world->templates().Find(name, problems);
        EXPECT_NE(source, nullptr) << (problems.empty() ? name : problems.front());
        return world->Instantiate(*source);
    }
    // Loads build index `index` now; false, with the problems added to the test's failure, when
    // refused.
    bool Load(int index) const {
        const std::size_t before = engine::Debug::Lines().size();
        if (world->LoadSceneNow(index)) return true;
        for (std::size_t i = before; i < engine::Debug::Lines().size(); ++i) ADD_FAILURE() << engine::Debug::Lines()[i].text;
        return false;
    }

    void Frame() const { world->Step(1.0f / 60.0f); }
    void Frames(int n) const {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The first live object of the running scene with that name, depth first; null when none.
    engine::GameObject* Find(const std::string& name) const {
        for (engine::GameObject* root : world->RootObjects())
            if (auto* found = Find(root->transform(), name)) return found;
        return nullptr;
    }
    template <class T>
    T* FindComponent(const std::string& objectName) const {
        engine::GameObject* go = Find(objectName);
        return go ? go->GetComponent<T>().Get() : nullptr;
    }
    // Whether some live object of that name is active in the hierarchy.
    bool Shown(const std::string& name) const {
        for (engine::GameObject* root : world->RootObjects())
            if (Shown(root->transform(), name)) return true;
        return false;
    }
    // Live objects of the running scene with that name, at any depth.
    int Count(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* root : world->RootObjects()) n += Count(root->transform(), name);
        return n;
    }
    engine::SilentDevice& device() const { return *audio->silentDevice(); }

    TempDir assets;
    TempDir data;
    engine::LocalAnalytics analytics{data.path()};
    engine::LocalSocial social;
    engine::ProjectSettings settings;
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
    static engine::GameObject* Find(engine::Transform& t, const std::string& name) {
        if (t.gameObject().name() == name && !t.gameObject().IsDestroyPending()) return &t.gameObject();
        for (engine::Transform* child : t.children())
            if (auto* found = Find(*child, name)) return found;
        return nullptr;
    }
    static bool Shown(engine::Transform& t, const std::string& name) {
        const engine::GameObject& go = t.gameObject();
        if (go.name() == name && !go.IsDestroyPending() && go.activeInHierarchy()) return true;
        for (engine::Transform* child : t.children())
            if (Shown(*child, name)) return true;
        return false;
    }
    static int Count(engine::Transform& t, const std::string& name) {
        int n = t.gameObject().name() == name && !t.gameObject().IsDestroyPending() ? 1 : 0;
        for (engine::Transform* child : t.children()) n += Count(*child, name);
        return n;
    }
};

// The audio manager, as every scene the game can start in has it.
inline const char* kAudio = R"({"id": "audio", "name": "Audio", "components": [{"type": "ManagerAudio", "PlayerSFX": {"object": "sfx"}, "PlayerMP3": {"object": "music"}}]},
  {"id": "sfx", "name": "SFX", "parent": "audio", "components": [{"type": "AudioSource"}]},
  {"id": "music", "name": "Music", "parent": "audio", "components": [{"type": "AudioSource"}]})";

// The main camera at the origin, looking along +z; the hub; one event system.
inline const char* kStageBasics = R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Events", "components": [{"type": "GameEvent"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]})";

} // namespace stagetest
