#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The game's sounds by name: assets/sounds/NAME.json rendered by the synthesiser, else
// assets/sounds/NAME.wav. Each is made on first use and kept; a refused file gives the same
// problems again without being read twice.
class SoundLibrary {
public:
    explicit SoundLibrary(std::string folder);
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
    // Reads every synthesised sound of the folder now and renders them one by one on a thread of
    // its own, while the game starts: a scene opened later finds its clips made. A clip asked for
    // before the thread has come to it is rendered by the caller (the thread then skips it); one
    // the thread is rendering is waited for. The clips are the same whoever renders them. Once
    // only: a second call does nothing. Closing the library stops the thread after its clip.
    void MakeAllAhead();
    // MakeAllAhead when the first clip is asked for, not now: a run whose scenes name no sound
    // (a tool's, an empty scene's) reads and renders nothing. Nothing where there are no threads
    // (rendering everything inline at the first clip would only make that load slower).
    void MakeAllAheadOnFirstUse();

private:
    struct Ahead;
    // The thread's clip by that name: made, waited for while it renders, or claimed for the
    // caller (nullptr) when the thread has not come to it.
    AudioClipPtr TakeFromAhead(const std::string& name);

    std::string folder_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::map<std::string, std::vector<std::string>, std::less<>> refused_;
    std::unique_ptr<Ahead> ahead_;
    bool aheadOnFirstUse_ = false;
};

} // namespace engine
