/*
 * Find turns a name into a clip by trying the finished clips, then the refused names, then the
 * background renderer, and last the files themselves. What it learns goes into clips_ or refused_,
 * so the next call for that name ends at a map lookup. MakeAllAhead fills a work list that
 * Ahead::Run renders on its own thread, and TakeFromAhead hands those clips over. Only the members
 * of Ahead are shared and locked; clips_ and refused_ have no lock, so the calls that touch them
 * belong on one thread.
 */
#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/audio/SoundSynth.h"
#include "engine/core/RunAhead.h"
#include "engine/audio/Wav.h"
#include "engine/data/DataLoader.h"

namespace engine {

namespace {

// Neither '/' nor '.' passes, so a name joined to the folder cannot lead out of it or bring its
// own extension.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

} // namespace

// What the thread works through and what it has made, under one lock.
struct SoundLibrary::Ahead {
    // Guards done, claimed, rendering and stop. Run lets go of it only while a clip renders.
    std::mutex lock;
    std::condition_variable made;  // a clip was made
    // Filled before the thread starts and left alone after: Run keeps references into it while the
    // lock is released.
    std::vector<std::pair<std::string, SoundDesc>> todo;  // in this order
    std::map<std::string, AudioClipPtr, std::less<>> done;
    std::set<std::string, std::less<>> claimed;  // by callers, before the thread came to them
    std::string rendering;                       // the one in hand; empty when none
    bool stop = false;
    RunAhead work;  // a thread natively; inline where there are none (every clip made in MakeAllAhead)

    void Run() {
        std::unique_lock<std::mutex> held(lock);
        for (const auto& [name, desc] : todo) {
            if (stop) break;
            if (claimed.count(name)) continue;
            // Set before the lock is released, so a caller wanting this clip waits for it instead
            // of rendering it a second time.
            rendering = name;
            held.unlock();
            AudioClipPtr clip = SoundSynth::MakeClip(name, desc);
            held.lock();
            done.emplace(name, std::move(clip));
            // Cleared under the same lock that stored the clip, so a woken caller finds it in
            // done.
            rendering.clear();
            made.notify_all();
        }
    }
};

SoundLibrary::SoundLibrary(std::string folder) : folder_(std::move(folder)) {}

SoundLibrary::~SoundLibrary() {
    if (!ahead_) return;
    {
        // The lock must be free again before Wait, or the thread could not retake it after its
        // clip and both would hang.
        std::lock_guard<std::mutex> held(ahead_->lock);
        ahead_->stop = true;
    }
    ahead_->work.Wait();
}

void SoundLibrary::MakeAllAhead() {
    if (ahead_) return;
    // The files are read and checked here (the loader is the main thread's); only the rendering,
    // which touches nothing shared, goes to the thread.
    ahead_ = std::make_unique<Ahead>();
    for (const std::string& name : Names()) {
        if (!IsPlainName(name) || clips_.count(name) || refused_.count(name)) continue;
        const std::string path = folder_ + "/" + name + ".json";
        if (!std::filesystem::exists(path)) continue;  // a recording: read when asked for
        std::vector<std::string> found;
        SoundDesc desc;
        if (DataLoader::LoadRecord(path, "sound", desc, found) && SoundSynth::Check(desc, path, found))
            ahead_->todo.emplace_back(name, desc);
        else
            refused_.emplace(name, std::move(found));
    }
    // Music last: a run that ends early waits only for the short clip in hand.
    std::stable_partition(ahead_->todo.begin(), ahead_->todo.end(), [](const auto& t) { return t.second.music.parts.empty(); });
    // The thread gets a plain pointer to Ahead, which is why the destructor waits before ahead_ is
    // freed.
    ahead_->work.Start([ahead = ahead_.get()] { ahead->Run(); });
}

void SoundLibrary::MakeAllAheadOnFirstUse() { aheadOnFirstUse_ = RunAhead::OnThreads(); }

AudioClipPtr SoundLibrary::TakeFromAhead(const std::string& name) {
    if (!ahead_) return nullptr;
    std::unique_lock<std::mutex> held(ahead_->lock);
    // Passes at once when nothing or another clip is in hand.
    ahead_->made.wait(held, [&] { return ahead_->rendering != name; });
    if (auto it = ahead_->done.find(name); it != ahead_->done.end()) {
        AudioClipPtr clip = std::move(it->second);
        ahead_->done.erase(it);
        return clip;
    }
    // Still under the lock of the checks above, so the thread cannot begin this clip between the
    // look and the claim.
    ahead_->claimed.insert(name);
    return nullptr;
}

AudioClipPtr SoundLibrary::Find(std::string_view name, std::vector<std::string>* problems) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (aheadOnFirstUse_) {
        aheadOnFirstUse_ = false;
        MakeAllAhead();
    }
    // Looked up after MakeAllAhead, which may just have refused this very name.
    if (auto it = refused_.find(name); it != refused_.end()) {
        if (problems) problems->insert(problems->end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    std::vector<std::string> found;
    AudioClipPtr clip;
    const std::string key(name);
    if (AudioClipPtr made = TakeFromAhead(key)) return clips_.emplace(key, std::move(made)).first->second;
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
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".json" || ext == ".wav")) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    // A shot.json beside a shot.wav gives the stem "shot" twice; sorting has put the two side by
    // side for unique.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::size_t SoundLibrary::LoadAll(std::vector<std::string>& problems) {
    std::size_t made = 0;
    // Clips that were already made count too, and names refused earlier add their problems again.
    for (const std::string& name : Names()) made += Find(name, &problems) ? 1 : 0;
    return made;
}

} // namespace engine
