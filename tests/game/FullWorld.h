#pragma once
// A world with every engine module installed as the app installs them (headless, silent), and the
// game's types registered; the modules are this fixture's own members (game.physics, ...). The engine's process-wide state (log, time, random,
// screen, the store Prefs uses) starts as a fresh run has it, and the world is a fresh game. GameWorld and StageWorld build on it.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Modules.h"
#include "engine/audio/SilentDevice.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "game/GameTypes.h"

namespace gametest {

class FullWorld : public engine::Modules {
public:
    FullWorld(const FullWorld&) = delete;
    FullWorld& operator=(const FullWorld&) = delete;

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
    engine::SilentDevice& device() const { return *audio->silentDevice(); }
    // Clips played as one-shots so far, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> clips;
        for (const auto& p : device().played()) clips.push_back(p.clip);
        return clips;
    }
    // How many times `clip` has been played as a one-shot.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& p : device().played()) n += p.clip == clip ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::World> world;

protected:
    FullWorld() {
        engine::Debug::SetConsole(false);
        engine::Debug::Clear();
        engine::Time::Reset();
        engine::Random::InitState(0);
        engine::Screen::SetSize(540, 960);
        // A fresh in-memory store, unless the fixture opens one on a folder (GameWorld): what a
        // game before this one left pending there is not this one's.
        engine::Prefs::Use(nullptr);
    }
    ~FullWorld() { Shutdown(); }

    // The world over `settings`; sounds and controllers come from its assets folder.
    void Install(const engine::ProjectSettings& settings) {
        world = std::make_unique<engine::World>(settings);
        static_cast<engine::Modules&>(*this) = engine::InstallModules(*world, true);
        game::RegisterGameTypes();
    }
    // The modules go before the world; again does nothing.
    void Shutdown() {
        Reset();
        world.reset();
    }

    static engine::GameObject* Find(engine::Transform& t, const std::string& name) {
        if (t.gameObject().name() == name && !t.gameObject().IsDestroyPending()) return &t.gameObject();
        for (engine::Transform* child : t.children())
            if (auto* found = Find(*child, name)) return found;
        return nullptr;
    }
};

} // namespace gametest
