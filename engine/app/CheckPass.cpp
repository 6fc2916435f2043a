#include "engine/app/CheckPass.h"

#include <algorithm>
#include <filesystem>

#include "engine/animation/ControllerUse.h"
#include "engine/app/Modules.h"
#include "engine/data/DataLoader.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// What only the scene's objects in a world can answer, in a fresh world in edit mode (no
// behaviour of the game runs): is its navigation mesh baked ahead from the ground it has now? A
// run bakes in place of a missing or stale one, so whether that bake can work at all is said first.
bool CheckSceneInWorld(const ProjectSettings& settings, const std::string& path, const std::function<void()>& onWorldReady,
                       std::vector<std::string>& problems) {
    World world(settings);
    const Modules modules = InstallModules(world, true);
    if (onWorldReady) onWorldReady();
    world.SetEditMode(true);
    if (!world.LoadSceneFileNow(path)) return true;  // refused: the loader's check has said why
    const std::string ahead = modules.navigation->bakedAheadProblem();
    if (ahead.empty()) return true;
    const NavMeshSurface* surface = modules.navigation->SceneSurface();
    if (const std::string problem = modules.navigation->Bake(surface); !problem.empty())
        problems.push_back(path + ": $: a navigation mesh that bakes expected; " + problem + " (NavMeshSurface on '" +
                           surface->gameObject().name() + "')");
    else
        problems.push_back(ahead);
    return false;
}

void AddUses(const GameObject& root, const std::string& file, ControllerUse& uses) {
    uses.Add(root, file);
    for (const Transform* child : root.transform().children()) AddUses(child->gameObject(), file, uses);
}

// Every scene and template of the assets folder that plays a controller: a rig that tools copy may
// play one without answering its events, which the objects made from it answer. Their own
// problems are left to their own check.
void AddAssetUses(World& world, const std::string& assetsDir, const std::vector<std::string>& checked, ControllerUse& uses) {
    namespace fs = std::filesystem;
    std::vector<std::string> ignored;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsDir + "/scenes", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        if (it->path().extension() != ".json" || std::find(checked.begin(), checked.end(), path) != checked.end()) continue;
        if (const auto file = DataLoader::LoadFile(world, path, FileKind::Scene, ignored))
            for (const auto& object : file->objects) uses.Add(*object, path);
    }
    const fs::path templates = assetsDir + "/templates";
    for (fs::recursive_directory_iterator it(templates, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") world.templates().Find(fs::relative(it->path(), templates).replace_extension().generic_string(), ignored);
    for (const auto& [name, root] : world.templates().Loaded()) AddUses(*root, world.templates().PathOf(name), uses);
}

} // namespace

bool RunCheckPass(const ProjectSettings& settings, const std::vector<std::string>& files,
                  const std::function<void()>& onWorldReady, std::vector<std::string>& problems) {
    World world(settings);
    const Modules modules = InstallModules(world, true);
    if (onWorldReady) onWorldReady();
    bool valid = true;
    ControllerUse uses;
    std::vector<std::string> scenes;
    for (const std::string& path : files) {
        std::optional<LoadedFile> file;
        valid = DataLoader::CheckFile(world, path, problems, &file) && valid;
        if (!file) continue;
        for (const auto& object : file->objects) uses.Add(*object, path);
        if (file->kind == FileKind::Scene) scenes.push_back(path);
    }
    AddAssetUses(world, settings.assetsDir, files, uses);
    valid = uses.Check(problems) && valid;
    for (const std::string& path : scenes) valid = CheckSceneInWorld(settings, path, onWorldReady, problems) && valid;
    return valid;
}

} // namespace engine
