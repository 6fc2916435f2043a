#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/Wav.h"
#include "engine/data/DataLoader.h"

namespace engine {

namespace {

bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

} // namespace

SoundLibrary::~SoundLibrary() { ahead_.Wait(); }

void SoundLibrary::MakeAllAhead() {
    Settle();
    // The files are read and checked here (the loader is the main thread's); only the rendering,
    // which touches nothing shared, goes to the thread.
    std::vector<std::pair<std::string, SoundDesc>> todo;
    for (const std::string& name : Names()) {
        if (!IsPlainName(name) || clips_.count(name) || refused_.count(name)) continue;
        const std::string path = folder_ + "/" + name + ".json";
        if (!std::filesystem::exists(path)) continue;  // a recording: read when asked for
        std::vector<std::string> found;
        SoundDesc desc;
        if (DataLoader::LoadRecord(path, "sound", desc, found) && SoundSynth::Check(desc, path, found))
            todo.emplace_back(name, desc);
        else
            refused_.emplace(name, std::move(found));
    }
    ahead_.Start([this, todo = std::move(todo)] {
        for (const auto& [name, desc] : todo) made_.emplace_back(name, SoundSynth::MakeClip(name, desc));
    });
}

void SoundLibrary::Settle() {
    if (!ahead_.started()) return;
    ahead_.Wait();
    for (auto& [name, clip] : made_) clips_.emplace(name, std::move(clip));
    made_.clear();
}

AudioClipPtr SoundLibrary::Find(std::string_view name, std::vector<std::string>* problems) {
    Settle();
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (auto it = refused_.find(name); it != refused_.end()) {
        if (problems) problems->insert(problems->end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    std::vector<std::string> found;
    AudioClipPtr clip;
    const std::string key(name);
    const std::string base = folder_ + "/" + key;
    if (!IsPlainName(name)) {
        found.push_back(base + ": a sound name of letters, digits, '_' and '-' expected");
    } else if (std::filesystem::exists(base + ".json")) {
        SoundDesc desc;
        if (DataLoader::LoadRecord(base + ".json", "sound", desc, found) && SoundSynth::Check(desc, base + ".json", found))
            clip = SoundSynth::MakeClip(key, desc);
    } else if (std::filesystem::exists(base + ".wav")) {
        std::string error;
        clip = Wav::Read(base + ".wav", key, error);
        if (!clip) found.push_back(base + ".wav: " + error);
    } else {
        found.push_back(folder_ + ": no sound named '" + key + "' (" + key + ".json or " + key + ".wav)");
    }
    if (!clip) {
        if (problems) problems->insert(problems->end(), found.begin(), found.end());
        refused_.emplace(key, std::move(found));
        return nullptr;
    }
    clips_.emplace(key, clip);
    return clip;
}

std::vector<std::string> SoundLibrary::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".json" || ext == ".wav")) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::size_t SoundLibrary::LoadAll(std::vector<std::string>& problems) {
    std::size_t made = 0;
    for (const std::string& name : Names()) made += Find(name, &problems) ? 1 : 0;
    return made;
}

} // namespace engine
