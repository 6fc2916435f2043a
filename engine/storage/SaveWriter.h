#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Why this copy of the game may not save to its data folder at all; an empty reason when it may.
struct SaveRefusal {
    std::string reason;  // for the log: what happened
    std::string notice;  // for the player: what it means and what to do
};

// The platform's part of saving for a save store: where its durable writes run, how a commit is
// made lasting, and whether this copy of the game may save at all. The store posts one job per
// write (it commits, asks Keep for what it committed, and acknowledges once kept) and, where
// something waits for a save, a job that hands it on; it never posts from inside a job. Jobs run
// one at a time, in the order posted, each after the Keep of the one before has called back.
class SaveWriter {
public:
    virtual ~SaveWriter() = default;
    // Runs `job` after every job posted before it, now or later.
    virtual void Post(std::function<void()> job) = 0;
    // From inside a job, once, after it committed the store's file: makes what is in the data
    // folder lasting where a commit alone does not (a browser copies its files from memory to
    // IndexedDB), then calls `kept` with whether it is. At once with true by default: SQLite's
    // own syncs made the commit lasting. Otherwise `kept` may come later, from the platform's
    // event loop; the jobs behind wait for it.
    virtual void Keep(std::function<void(bool kept)> kept) { kept(true); }
    // Returns once every job posted so far has run and been kept. Where that takes turns of the
    // platform's event loop (the browser), it cannot wait and returns at once: idle() tells.
    virtual void Finish() = 0;
    // True when no job waits, runs, or waits to be kept.
    virtual bool idle() const = 0;
    // Asked once, when the store opens: natively never (the store's own lock on the folder tells
    // two copies apart); in a browser when the page could not read the saves back or another tab
    // of the game has them (web/pre.js).
    virtual SaveRefusal Refusal() const { return {}; }
};

// Runs each job at once, on the caller's thread: the store's Save then returns with its write
// done (tests, tools).
std::unique_ptr<SaveWriter> MakeInlineWriter();
// A thread of its own, started at the first job and joined when the writer goes: no frame waits
// for the disk's syncs. Only where RunAhead::OnThreads() (elsewhere the inline writer serves).
std::unique_ptr<SaveWriter> MakeThreadWriter();
// The writer a game's session saves through on this platform: natively the thread writer; in a
// browser, writes inline into the in-memory folder, each kept once IndexedDB holds it
// (SaveWriter.web.cpp), so that nothing waiting for a save runs before a closed tab would keep it.
std::unique_ptr<SaveWriter> MakePlatformWriter();

} // namespace engine
