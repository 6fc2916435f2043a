#pragma once
// A full world (FullWorld.h) over an assets folder of the test's own scenes beside the game's real
// templates, sounds, controllers and materials, with the local analytics and social services.
// Scenes go in with Scene(); Frames() steps the fixed 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/app/LocalAnalytics.h"
#include "engine/app/LocalSocial.h"
#include "engine/data/ProjectFile.h"
#include "engine/scene/TemplateStore.h"
#include "tests/game/FullWorld.h"

namespace stagetest {

class StageWorld : public gametest::FullWorld {
public:
    // `scenes`: the build list, files under scenes/ written later with Scene().
    explicit StageWorld(std::vector<std::string> scenes = {"Kingdom.json", "StageA.json", "StageB.json"}) {
        namespace fs = std::filesystem;
        fs::create_directories(assets.path() + "/scenes");
        for (const char* shared : {"templates", "sounds", "animation", "materials"})
            fs::create_directory_symlink(fs::path(ASSETS_DIR) / shared, fs::path(assets.path()) / shared);
        std::vector<std::string> problems;
        EXPECT_TRUE(engine::LoadProjectSettings(std::string(ASSETS_DIR) + "/project.json", settings, problems));
        settings.assetsDir = assets.path();
        settings.scenes.clear();
        for (const auto& s : scenes) settings.scenes.push_back("scenes/" + s);
        Install(settings);
        world->Provide<engine::AnalyticsService>(&analytics);
        world->Provide<engine::SocialService>(&social);
    }
    ~StageWorld() { Shutdown(); }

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

    TempDir assets;
    TempDir data;
    engine::LocalAnalytics analytics{data.path()};
    engine::LocalSocial social;
    engine::ProjectSettings settings;

private:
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
