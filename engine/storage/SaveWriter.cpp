/*
 * Runs save jobs in the order posted, either inside Post itself or on one worker thread fed from a
 * queue. In the threaded writer one mutex guards the queue and both flags, and is let go while a
 * job runs. Post and the destructor wake Run, and Run wakes Finish once nothing waits or runs.
 */
#include "engine/storage/SaveWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/core/RunAhead.h"

namespace engine {

namespace {

class InlineWriter final : public SaveWriter {
public:
    void Post(std::function<void()> job) override { job(); }
    void Finish() override {}
    bool idle() const override { return true; }
};

class ThreadWriter final : public SaveWriter {
public:
    // Setting the flag under the mutex means Run can't miss it between its test and its sleep; the
    // wait keeps the members alive until the last job is done.
    ~ThreadWriter() override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.Wait();
    }

    void Post(std::function<void()> job) override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            if (!thread_.started()) thread_.Start([this] { Run(); });
        }
        wake_.notify_all();
    }

    void Finish() override {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

    bool idle() const override {
        const std::lock_guard<std::mutex> lock(mutex_);
        return jobs_.empty() && !busy_;
    }

private:
    // Jobs left when the writer goes still run: each is a save someone asked for.
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Empty here means stopping, so leftover jobs are done first.
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            // Off the queue but still running: without busy_, Finish would return too early.
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    RunAhead thread_;  // on a thread of its own (MakeThreadWriter is for platforms that have them)
};

} // namespace

std::unique_ptr<SaveWriter> MakeInlineWriter() { return std::make_unique<InlineWriter>(); }
std::unique_ptr<SaveWriter> MakeThreadWriter() { return std::make_unique<ThreadWriter>(); }

} // namespace engine
