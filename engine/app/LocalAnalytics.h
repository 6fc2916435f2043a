#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "engine/app/Analytics.h"

namespace engine {

// The analytics service of this build: a durable local queue. Each event is appended, with the
// wall-clock time it was sent, as one JSON line to <folder>/analytics.jsonl and made durable at
// once, so an uploader can send the file later and nothing sent is lost to a crash. A write that
// fails is logged and the event waits in memory; the waiting ones go to the file, oldest first,
// ahead of the next event that reaches it. Play goes on either way.
//
// Memory stays bounded however long the game runs: only the newest `maxKept` events are kept. An
// older one still waiting when it is pushed out is lost, counted and logged.
class LocalAnalytics final : public AnalyticsService {
public:

    struct Event {
        ProgressionStatus status;
        std::string progression;
        bool queued;       // reached the file
        std::string line;  // what goes to the file, with the time it was sent; empty once queued
    };

    // `folder` is the data folder; "" keeps events in memory only (logged at the first one).
    explicit LocalAnalytics(std::string folder, std::size_t maxKept = 1000);

    void Initialize() override;
    bool IsInitialized() const override { return initializations_ > 0; }
    bool NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;

    // How many times Initialize was called (a real SDK must be started once).
    int initializations() const { return initializations_; }
    // The newest events sent in this run (at most `maxKept`), oldest first.
    const std::deque<Event>& events() const { return events_; }
    // Events sent in this run before those kept.
    std::size_t earlier() const { return earlier_; }
    // Of those, how many never reached the file.
    std::size_t lost() const { return lost_; }
    // <folder>/analytics.jsonl; "" without a folder.
    const std::string& path() const { return path_; }

private:
    bool Append(const std::string& line, std::string& why) const;
    bool SendWaiting(std::string& why);
    void Forget();

    std::string folder_;
    std::string path_;
    std::size_t maxKept_;
    int initializations_ = 0;
    std::deque<Event> events_;
    std::size_t waiting_ = 0;  // of events_, those not in the file yet
    std::size_t earlier_ = 0;
    std::size_t lost_ = 0;
};

} // namespace engine
