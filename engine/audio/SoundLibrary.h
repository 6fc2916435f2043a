#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/RunAhead.h"

namespace engine {

// The game's sounds by name: assets/sounds/NAME.json rendered by the synthesiser, else
// assets/sounds/NAME.wav. Each is made on first use and kept; a refused file gives the same
// problems again without being read twice.
class SoundLibrary {
public:
    explicit SoundLibrary(std::string folder) : folder_(std::move(folder)) {}
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // The clip, or nullptr with the problems appended (when `problems` is given).
    AudioClipPtr Find(std::string_view name, std::vector<std::string>* problems = nullptr);
    // Names of every sound file in the folder, sorted.
    std::vector<std::string> Names() const;
    // Makes every sound of the folder now; the number made, problems appended.
    std::size_t LoadAll(std::vector<std::string>& problems);
    const std::string& folder() const { return folder_; }
    // Reads every synthesised sound of the folder now and renders them on a thread of its own,
    // while the window opens: no scene load (and no first play) waits for a render. The next call
    // of any kind waits for the thread.
    void MakeAllAhead();

private:
    void Settle();

    std::string folder_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::map<std::string, std::vector<std::string>, std::less<>> refused_;
    RunAhead ahead_;
    std::vector<std::pair<std::string, AudioClipPtr>> made_;  // the thread's, until Settle
};

} // namespace engine
