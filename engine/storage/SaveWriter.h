#pragma once
#include <functional>
#include <memory>

namespace engine {

// Where a save store's durable writes run: the platform's part of durability, with the store's
// CommitSync (PrefsStore::SetCommitSync). The store posts one job per write (it writes and
// acknowledges what it wrote) and, where something waits for a save, a job that hands it on; it
// never posts from inside a job. Jobs run one at a time, in the order posted.
class SaveWriter {
public:
    virtual ~SaveWriter() = default;
    // Runs `job` after every job posted before it, now or later.
    virtual void Post(std::function<void()> job) = 0;
    // Returns once every job posted so far has run.
    virtual void Finish() = 0;
};

// Runs each job at once, on the caller's thread: the store's Save then returns with its write
// done (tests, tools).
std::unique_ptr<SaveWriter> MakeInlineWriter();
// A thread of its own, started at the first job and joined when the writer goes: no frame waits
// for the disk's syncs. Only where RunAhead::OnThreads() (elsewhere the inline writer serves).
std::unique_ptr<SaveWriter> MakeThreadWriter();

} // namespace engine
