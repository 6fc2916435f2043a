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

LocalAnalytics::LocalAnalytics(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty()) path_ = (std::filesystem::path(folder_) / "analytics.jsonl").string();
}

void LocalAnalytics::Initialize() { ++initializations_; }

bool LocalAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    nlohmann::json line = {{"time", WallClockNow()},
                           {"event", "progression"},
                           {"status", ProgressionStatusName(status)},
                           {"progression", progression}};
    std::string why;
    const bool queued = Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", why);
    events_.push_back({status, progression, queued});
    if (!queued)
        Debug::LogError("Analytics: '" + progression + "' could not be queued" + (path_.empty() ? "" : " in " + path_) + ": " +
                        why + "; it is kept for this run only");
    return queued;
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
