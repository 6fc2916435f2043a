/*
 * Loads templates by name and keeps each root in a map, so asking again returns the same object.
 * Find answers from the loaded and refused maps first and only then reads the file. That read can
 * come back into Find for templates the file names, and loading_ holds the names still being read.
 * loadOrder_ records the order of loading so that a refused file can undo what it brought in.
 */
#include "engine/scene/TemplateStore.h"

#include "engine/scene/World.h"

namespace engine {

bool TemplateStore::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    std::size_t partStart = 0;
    // Runs one step past the end so that the last part is checked like those before a slash:
    // "a/.." is refused at i = 4.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/') {
            const char c = name[i];
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.' || c == ' ';
            if (!ok) return false;
            continue;
        }
        const std::string_view part = name.substr(partStart, i - partStart);
        if (part.empty() || part == "." || part == "..") return false;
        partStart = i + 1;
    }
    return true;
}

std::string TemplateStore::PathOf(std::string_view name) const {
    return world_.settings().assetsDir + "/templates/" + std::string(name) + ".json";
}

GameObject* TemplateStore::Find(std::string_view name, std::vector<std::string>& problems) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    if (auto it = refused_.find(name); it != refused_.end()) {
        problems.insert(problems.end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    const std::string key(name);
    if (!IsValidName(name)) {
        problems.push_back(key + ": $: a template name inside the templates folder expected");
        return nullptr;
    }
    // The name was reached again while its own file is being read, as when a names b and b names
    // a.
    if (loading_.count(name)) {
        problems.push_back(PathOf(name) + ": $: a template that does not refer back to itself through other templates expected");
        return nullptr;
    }
    if (!world_.sceneSource()) {
        problems.push_back(PathOf(name) + ": $: a world with a scene source expected (install the data module)");
        return nullptr;
    }
    // loading_ holds one name per level in progress, so the 33rd nested template is refused. The
    // count tells the levels above that a cut happened below them.
    if (loading_.size() >= MaxChain) {
        ++chainCuts_;
        problems.push_back(PathOf(name) + ": $: a chain of at most " + std::to_string(MaxChain) +
                           " templates, each naming the next, expected");
        return nullptr;
    }
    loading_.insert(key);
    const std::size_t cutsBefore = chainCuts_;
    // Kept apart from the caller's list, which may already hold other problems, so only this
    // file's are remembered.
    std::vector<std::string> own;
    auto file = world_.sceneSource()->ReadFile(world_, PathOf(name), FileKind::Template, own);
    // Must happen on success and refusal alike, or a later request would be taken for a loop.
    loading_.erase(key);
    problems.insert(problems.end(), own.begin(), own.end());
    if (!file) {
        // A template refused only for where its chain started may load well when asked for nearer
        // the top, so only other refusals are kept.
        if (chainCuts_ == cutsBefore) refused_[key] = std::move(own);
        return nullptr;
    }
    GameObject& root = world_.AddTemplate(std::move(file->objects));
    // The map and the order list are filled together: TakeBackSince looks up the map entry by the
    // listed name.
    loaded_[key] = &root;
    loadOrder_.push_back(key);
    return &root;
}

GameObject* TemplateStore::AddFromText(const std::string& name, std::string_view text, std::vector<std::string>& problems) {
    if (loaded_.count(name)) {
        problems.push_back(name + ": $: a template name not already in use expected");
        return nullptr;
    }
    if (!world_.sceneSource()) {
        problems.push_back(name + ": $: a world with a scene source expected (install the data module)");
        return nullptr;
    }
    auto file = world_.sceneSource()->ReadText(world_, text, name, FileKind::Template, problems);
    if (!file) return nullptr;
    GameObject& root = world_.AddTemplate(std::move(file->objects));
    // From here on Find returns this root without reading a file.
    loaded_[name] = &root;
    loadOrder_.push_back(name);
    return &root;
}

// Newest first: a template may hold references into those loaded before it, never after.
void TemplateStore::TakeBackSince(std::size_t count) {
    // With four loaded and a count of 2, the fourth goes first, then the third.
    while (loadOrder_.size() > count) {
        const auto it = loaded_.find(loadOrder_.back());
        world_.RemoveTemplate(*it->second);
        loaded_.erase(it);
        loadOrder_.pop_back();
    }
}

} // namespace engine
