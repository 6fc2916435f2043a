#pragma once
// A world over the game's own assets, the way the app builds one; its save store lives in the
// given folder. For tests and benchmarks that load the real scenes.
#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/data/ProjectFile.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "tests/game/FullWorld.h"

namespace gametest {

class GameWorld : public FullWorld {
public:
    explicit GameWorld(const std::string& dataDir) {
        engine::ProjectSettings settings;
        settings.assetsDir = ASSETS_DIR;
        std::vector<std::string> problems;
        if (!engine::LoadProjectSettings(std::string(ASSETS_DIR) + "/project.json", settings, problems))
            for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        store_.Open(dataDir);
        engine::Prefs::Use(&store_);
        Install(settings);
    }
    ~GameWorld() {
        Shutdown();
        engine::Prefs::Use(nullptr);
    }

    engine::PrefsStore& store() { return store_; }

private:
    engine::PrefsStore store_;
};

} // namespace gametest
