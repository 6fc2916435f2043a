#include "engine/app/LocalAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/storage/PrefsStore.h"

namespace engine {

namespace {

// UTC, ISO 8601 with milliseconds: sortable and readable in the file.
std::string WallClockNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// One write of the whole line in append mode, then fsync: a line is in the file whole or not at
// all, and it is on the disk before the next one goes.
bool Append(const std::string& folder, const std::string& path, const std::string& line, std::string& why) {
    if (path.empty()) {
        why = "there is no data folder (set --data-dir)";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const off_t start = ::lseek(fd, 0, SEEK_END);
    const ssize_t written = ::write(fd, line.data(), line.size());
    bool ok = written == static_cast<ssize_t>(line.size());
    if (!ok) {
        why = written < 0 ? std::strerror(errno) : "the disk took only part of it";
        // Part of a line would spoil the next one too: take it back.
        if (written > 0 && start >= 0 && ::ftruncate(fd, start) != 0) why += ", and the part written stays";
    } else if (::fsync(fd) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

} // namespace

// The events on their way to the file. The owner hands them in; the writing (on the store's writer
// with a store, else at once) works on its own outbox, so the owner never waits for the disk; what
// became of each comes back as a result for the owner to take in.
struct LocalAnalytics::Queue {
    struct Outgoing {
        std::uint64_t serial;
        std::uint64_t after;  // the save it follows
        std::string progression;
        std::string line;
    };
    struct Result {
        std::uint64_t serial;
        std::string progression;
        bool written;
        bool dropped;
        std::string why;
    };

    std::string folder, path;
    std::size_t maxKept = 0;
    std::mutex mutex;
    std::vector<Outgoing> inbox;
    std::vector<Result> results;
    std::deque<Outgoing> outbox;  // the writing side's own: its jobs run one at a time

    // Oldest first, each whose save is acknowledged, stopping at the first the file refuses, so
    // the file keeps the order they were sent in; then what still waits beyond `maxKept` is lost.
    void Deliver(std::uint64_t acknowledged) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            for (Outgoing& o : inbox) outbox.push_back(std::move(o));
            inbox.clear();
        }
        std::vector<Result> found;
        while (!outbox.empty() && outbox.front().after <= acknowledged) {
            const Outgoing& next = outbox.front();
            std::string why;
            if (!Append(folder, path, next.line, why)) {
                found.push_back({next.serial, next.progression, false, false, why});
                break;
            }
            found.push_back({next.serial, next.progression, true, false, ""});
            outbox.pop_front();
        }
        while (outbox.size() > maxKept) {
            found.push_back({outbox.front().serial, outbox.front().progression, false, true, ""});
            outbox.pop_front();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        for (Result& r : found) results.push_back(std::move(r));
    }
};

LocalAnalytics::LocalAnalytics(std::string folder, std::size_t maxKept, PrefsStore* store)
    : queue_(std::make_shared<Queue>()), store_(store), maxKept_(maxKept) {
    queue_->folder = std::move(folder);
    queue_->maxKept = maxKept;
    if (!queue_->folder.empty()) queue_->path = (std::filesystem::path(queue_->folder) / "analytics.jsonl").string();
}

LocalAnalytics::~LocalAnalytics() = default;

const std::string& LocalAnalytics::path() const { return queue_->path; }

void LocalAnalytics::Initialize() { ++initializations_; }

bool LocalAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    const nlohmann::json line = {{"time", WallClockNow()},
                                 {"event", "progression"},
                                 {"status", ProgressionStatusName(status)},
                                 {"progression", progression}};
    const std::uint64_t serial = firstSerial_ + events_.size();
    events_.push_back({status, progression, false});
    while (events_.size() > maxKept_) {
        events_.pop_front();
        ++firstSerial_;
        ++earlier_;
    }
    {
        const std::lock_guard<std::mutex> lock(queue_->mutex);
        queue_->inbox.push_back({serial, store_ ? store_->requested() : 0, progression,
                                 line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"});
    }
    if (store_) {
        store_->AfterSaves([queue = queue_, store = store_] { queue->Deliver(store->acknowledged()); });
        TakeResults();
        return true;
    }
    queue_->Deliver(0);
    TakeResults();
    return serial < firstSerial_ || events_[static_cast<std::size_t>(serial - firstSerial_)].queued;
}

const std::deque<LocalAnalytics::Event>& LocalAnalytics::events() const {
    TakeResults();
    return events_;
}

std::size_t LocalAnalytics::lost() const {
    TakeResults();
    return lost_;
}

void LocalAnalytics::TakeResults() const {
    std::vector<Queue::Result> results;
    {
        const std::lock_guard<std::mutex> lock(queue_->mutex);
        results.swap(queue_->results);
    }
    for (const Queue::Result& r : results) {
        if (r.written) {
            if (r.serial >= firstSerial_) events_[static_cast<std::size_t>(r.serial - firstSerial_)].queued = true;
        } else if (r.dropped) {
            ++lost_;
            Debug::LogError("Analytics: '" + r.progression + "' never reached the file and is dropped (" + std::to_string(lost_) +
                            " so far): at most " + std::to_string(maxKept_) + " events wait for it");
        } else {
            Debug::LogError("Analytics: '" + r.progression + "' could not be queued" +
                            (path().empty() ? "" : " in " + path()) + ": " + r.why +
                            "; it waits, with those after it, for the next event that can be written");
        }
    }
}

} // namespace engine
