#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/app/Analytics.h"

namespace engine {

class PrefsStore;

// The analytics service of this build: a durable local queue. Each event is appended, with the
// wall-clock time it was sent, as one JSON line to <folder>/analytics.jsonl and synced, so an
// uploader can send the file later and nothing written is lost to a crash. A write that fails is
// logged and the event waits; the waiting ones go to the file, oldest first, ahead of the next
// event that reaches it. Play goes on either way.
//
// Given the save store (the app's), an event waits until every save asked for before it is
// acknowledged by the store, and is then written on the store's writer: a milestone never reaches
// the file ahead of the progress that holds it, and no frame waits for the file's sync. Without
// one (tests, tools), each event is written at once.
//
// Memory stays bounded however long the game runs: only the newest `maxKept` events are kept,
// and at most as many wait for the file. An older one still waiting when it is pushed out is
// lost, counted and logged.
class LocalAnalytics final : public AnalyticsService {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression;
        bool queued;  // reached the file (as far as this thread has heard)
    };

    // `folder` is the data folder; "" keeps events in memory only (logged at the first one).
    // `store`, when given, must outlive this service.
    explicit LocalAnalytics(std::string folder, std::size_t maxKept = 1000, PrefsStore* store = nullptr);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void Initialize() override;
    bool IsInitialized() const override { return initializations_ > 0; }
    // True when the event reached the file, or (with a store) was taken to follow the saves.
    bool NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;

    // How many times Initialize was called (a real SDK must be started once).
    int initializations() const { return initializations_; }
    // The newest events sent in this run (at most `maxKept`), oldest first.
    const std::deque<Event>& events() const;
    // Events sent in this run before those kept.
    std::size_t earlier() const { return earlier_; }
    // How many never reached the file, pushed out while they waited.
    std::size_t lost() const;
    // <folder>/analytics.jsonl; "" without a folder.
    const std::string& path() const;

private:
    struct Queue;
    // Takes in what the writer found, and logs its failures.
    void TakeResults() const;

    std::shared_ptr<Queue> queue_;
    PrefsStore* store_;
    std::size_t maxKept_;
    int initializations_ = 0;
    mutable std::deque<Event> events_;
    mutable std::uint64_t firstSerial_ = 0;  // the serial of events_.front()
    std::size_t earlier_ = 0;
    mutable std::size_t lost_ = 0;
};

} // namespace engine
