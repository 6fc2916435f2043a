#include "engine/app/LocalAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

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

} // namespace

LocalAnalytics::LocalAnalytics(std::string folder, std::size_t maxKept) : folder_(std::move(folder)), maxKept_(maxKept) {
    if (!folder_.empty()) path_ = (std::filesystem::path(folder_) / "analytics.jsonl").string();
}

void LocalAnalytics::Initialize() { ++initializations_; }

bool LocalAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    nlohmann::json line = {{"time", WallClockNow()},
                           {"event", "progression"},
                           {"status", ProgressionStatusName(status)},
                           {"progression", progression}};
    events_.push_back({status, progression, false, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"});
    ++waiting_;
    std::string why;
    const bool queued = SendWaiting(why);
    while (events_.size() > maxKept_) Forget();
    if (!queued)
        Debug::LogError("Analytics: '" + progression + "' could not be queued" + (path_.empty() ? "" : " in " + path_) + ": " +
                        why + "; it waits in memory for the next event that can be written");
    return queued;
}

// Oldest first, stopping at the first that fails, so the file keeps the order they were sent in
// (the waiting ones are always the newest).
bool LocalAnalytics::SendWaiting(std::string& why) {
    for (auto it = events_.end() - static_cast<std::ptrdiff_t>(waiting_); it != events_.end(); ++it) {
        if (!Append(it->line, why)) return false;
        it->queued = true;
        it->line.clear();
        --waiting_;
    }
    return true;
}

void LocalAnalytics::Forget() {
    const Event& oldest = events_.front();
    if (!oldest.queued) {
        --waiting_;
        ++lost_;
        Debug::LogError("Analytics: '" + oldest.progression + "' never reached the file and is dropped (" + std::to_string(lost_) +
                        " so far): at most " + std::to_string(maxKept_) + " events are kept");
    }
    events_.pop_front();
    ++earlier_;
}

// One write of the whole line in append mode, then fsync: a line is in the file whole or not at
// all, and it is on the disk before the game goes on.
bool LocalAnalytics::Append(const std::string& line, std::string& why) const {
    if (path_.empty()) {
        why = "there is no data folder (set --data-dir)";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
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

} // namespace engine
