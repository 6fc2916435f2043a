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

// "$.objects[i]": the entry of the file that made `object`, or the placed template it is part of.
std::string EntryPath(const std::vector<GameObject*>& entries, const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (&entries[i]->transform() == t) return "$.objects[" + std::to_string(i) + "]";
    return "$";
}

// The scene's navigation mesh, baked as loading it in a run would bake it.
bool CheckBake(const ProjectSettings& settings, const std::string& path, const std::function<void()>& onWorldReady,
               std::vector<std::string>& problems) {
    World world(settings);
    const Modules modules = InstallModules(world, true);
    if (onWorldReady) onWorldReady();
    world.SetEditMode(true);
    std::optional<LoadedFile> file = DataLoader::LoadFile(world, path, FileKind::Scene, problems);
    if (!file) return false;
    const std::vector<GameObject*> entries = file->entries;
    world.AddToScene(std::move(file->objects));
    const NavMeshSurface* surface = modules.navigation->SceneSurface();
    if (!surface) return true;
    const std::string problem = modules.navigation->Bake(surface);
    if (problem.empty()) return true;
    problems.push_back(path + ": " + EntryPath(entries, surface->gameObject()) + ": a navigation mesh that bakes expected; " +
                       problem + " (NavMeshSurface on '" + surface->gameObject().name() + "')");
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
    for (const std::string& path : scenes) valid = CheckBake(settings, path, onWorldReady, problems) && valid;
    return valid;
}

} // namespace engine
