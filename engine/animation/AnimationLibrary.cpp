/*
 * Turns a name into a loaded controller and remembers success and refusal alike. Find asks found_,
 * then refused_, and only then goes to the disk, so a file mended after a refusal is not noticed
 * by the same library. Names reads the folder on each call and checks no contents, so it can list
 * a file that Find refuses.
 */
#include "engine/animation/AnimationLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {

AnimatorControllerPtr AnimationLibrary::Find(std::string_view name, std::vector<std::string>* problems) {
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    if (auto it = refused_.find(name); it != refused_.end()) {
        if (problems) problems->insert(problems->end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    const std::string key(name);
    std::vector<std::string> found;
    AnimatorControllerPtr controller;
    // Without dots and slashes a name cannot lead out of the folder: "../hero" is refused before
    // any file access.
    const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    const std::string path = folder_ + "/" + key + ".json";
    if (!plain) found.push_back(path + ": an animator controller name of letters, digits, '_' and '-' expected");
    else if (!std::filesystem::exists(path)) found.push_back(folder_ + ": no animator controller named '" + key + "'");
    else controller = AnimatorController::Load(path, key, found);
    if (!controller) {
        // The caller's copy is made before found is moved into refused_.
        if (problems) problems->insert(problems->end(), found.begin(), found.end());
        refused_.emplace(key, std::move(found));
        return nullptr;
    }
    found_.emplace(key, controller);
    return controller;
}

std::vector<std::string> AnimationLibrary::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
