#pragma once
#include <string>
#include <vector>

#include "engine/app/Analytics.h"

namespace engine {

// The analytics service of this build: a durable local queue. Each event is appended, with the
// wall-clock time it was sent, as one JSON line to <folder>/analytics.jsonl and made durable at
// once, so an uploader can send the file later and nothing sent is lost to a crash. A write that
// fails is logged and the event kept in memory only; play goes on.
class LocalAnalytics final : public AnalyticsService {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression;
        bool queued;  // reached the file
    };

    // `folder` is the data folder; "" keeps events in memory only (logged at the first one).
    explicit LocalAnalytics(std::string folder);

    void Initialize() override;
    bool IsInitialized() const override { return initializations_ > 0; }
    bool NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;

    // How many times Initialize was called (a real SDK must be started once).
    int initializations() const { return initializations_; }
    // Every event sent in this run, in order.
    const std::vector<Event>& events() const { return events_; }
    // <folder>/analytics.jsonl; "" without a folder.
    const std::string& path() const { return path_; }

private:
    bool Append(const std::string& line, std::string& why) const;

    std::string folder_;
    std::string path_;
    int initializations_ = 0;
    std::vector<Event> events_;
};

} // namespace engine
