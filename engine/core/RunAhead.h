#pragma once
#include <functional>
#include <thread>

namespace engine {

// Work started now whose result is needed later (glyphs baked while the window opens, sounds
// rendered ahead, a save's durable write off the frame). Natively it runs on a thread of its own;
// where the platform has none (the browser build, without shared memory) it runs inline in Start,
// so its result is simply ready sooner. The work must touch nothing the caller uses until Wait.
class RunAhead {
public:
    RunAhead() = default;
    ~RunAhead() { Wait(); }
    RunAhead(const RunAhead&) = delete;
    RunAhead& operator=(const RunAhead&) = delete;

    // Starts `work`, waiting first for any work started before.
    void Start(std::function<void()> work);
    // Returns once the work started last is done; at once when there is none.
    void Wait();
    // True from Start until Wait returns.
    bool started() const { return started_; }
    // False where the work runs inline.
    static bool OnThreads();

private:
    std::thread thread_;
    bool started_ = false;
};

} // namespace engine
