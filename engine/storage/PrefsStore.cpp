#include "engine/storage/PrefsStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Durability: the classic rollback journal rather than WAL. A save is a handful of rows written
// a few times per level, so WAL's concurrency buys nothing, while the rollback journal leaves a
// single file at rest (nothing for players or cloud sync to copy half of) and needs no shared
// memory file, which fails on some network and sandboxed home folders. A process killed mid-save
// leaves a hot journal that the next open rolls back, so every open sees one complete save.
// synchronous=EXTRA is FULL plus a sync of the folder once the journal is deleted: without it a
// power cut just after Save() returned could bring the journal back and undo that save.
constexpr const char* kJournalMode = "delete";
constexpr const char* kSetup = "PRAGMA synchronous=EXTRA";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kFileName = "progress.db";
// Held by the copy of the game that saves to the folder; empty, and left in place.
constexpr const char* kLockName = "progress.lock";
// Long enough to ride out another reader's short transaction, short enough not to freeze a frame
// for long when another copy of the game holds the file.
constexpr int kBusyTimeoutMs = 500;
constexpr std::array<const char*, 3> kCompanions = {"-journal", "-wal", "-shm"};

// A close that fails is told where the handle was used: logged on the owner's thread, or, on the
// writer's, noted in `notes` for the owner to log (the log is the owner's alone).
struct DbCloser {
    std::vector<std::string>* notes = nullptr;
    void operator()(sqlite3* db) const {
        const int rc = sqlite3_close_v2(db);
        if (rc == SQLITE_OK) return;
        const std::string message = std::string("Closing the save file failed: ") + sqlite3_errstr(rc);
        if (notes) notes->push_back(message);
        else Debug::LogWarning(message);
    }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
// finalize only repeats the error of the statement's last step, which the caller already handled.
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { static_cast<void>(sqlite3_finalize(stmt)); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

struct Status {
    int code = SQLITE_OK;
    std::string message;
    bool Ok() const { return code == SQLITE_OK; }
    bool Busy() const { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }
};

Status Fail(sqlite3* db, const int code, const std::string_view doing) {
    const char* detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, std::string(doing) + ": " + detail + " (code " + std::to_string(code) + ")"};
}

Status OpenDb(const std::string& path, const int flags, Db& db) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    db.reset(raw);  // sqlite hands back a handle even when opening fails; it still needs closing
    if (rc != SQLITE_OK) return Fail(raw, rc, "opening");
    if (const int erc = sqlite3_extended_result_codes(raw, 1); erc != SQLITE_OK)
        return Fail(raw, erc, "enabling extended result codes");
    if (const int brc = sqlite3_busy_timeout(raw, kBusyTimeoutMs); brc != SQLITE_OK)
        return Fail(raw, brc, "setting the busy timeout");
    return {};
}

Status Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, sql);
    return {};
}

Status Prepare(sqlite3* db, const char* sql, Stmt& stmt) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    stmt.reset(raw);
    if (rc != SQLITE_OK) return Fail(db, rc, sql);
    return {};
}

// Runs a statement that yields one text row and returns that text in `out`.
Status QueryText(sqlite3* db, const char* sql, std::string& out) {
    Stmt stmt;
    if (Status s = Prepare(db, sql, stmt); !s.Ok()) return s;
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return {SQLITE_ERROR, std::string(sql) + ": no result"};
    if (rc != SQLITE_ROW) return Fail(db, rc, sql);
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    return {};
}

Status ReadRows(sqlite3* db, std::map<std::string, int>& values) {
    Stmt stmt;
    if (Status s = Prepare(db, "SELECT key, value FROM prefs", stmt); !s.Ok()) return s;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt.get(), 0) != SQLITE_TEXT) return {SQLITE_MISMATCH, "a key is not text"};
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        const std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0)));
        const std::int64_t value = sqlite3_column_int64(stmt.get(), 1);
        const bool isInt = sqlite3_column_type(stmt.get(), 1) == SQLITE_INTEGER &&
                           value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        if (!isInt) return {SQLITE_MISMATCH, "the value of '" + key + "' is not a 32-bit integer"};
        values[key] = static_cast<int>(value);
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, "reading the saved values");
    return {};
}

// Checked before sqlite sees the file: on opening, sqlite "recovers" any -journal or -wal next to
// it into the file or deletes them, which would spoil what we set aside when the file is junk.
Status HeaderProblem(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {SQLITE_CANTOPEN, "it is not a regular file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {SQLITE_CANTOPEN, "it can't be opened for reading"};
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::array<char, kMagic.size()> header{};
    in.read(header.data(), header.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0 && in.eof()) return {};  // sqlite takes an empty file for a new database
    if (std::string_view(header.data(), got) != kMagic) return {SQLITE_NOTADB, "it is not a database file"};
    return {};
}

// Reads every value of an existing file. `hasTable` is false for an empty database (a fresh file,
// or one killed before its first save), which is not an error.
Status ReadStore(const std::string& path, std::map<std::string, int>& values, bool& hasTable) {
    if (Status s = HeaderProblem(path); !s.Ok()) return s;
    Db db;
    // Read-write even to read: a hot journal left by a killed save must be rolled back first.
    if (Status s = OpenDb(path, SQLITE_OPEN_READWRITE, db); !s.Ok()) return s;
    if (Status s = Exec(db.get(), "BEGIN"); !s.Ok()) return s;
    std::string check;
    if (Status s = QueryText(db.get(), "PRAGMA quick_check", check); !s.Ok()) return s;
    if (check != "ok") return {SQLITE_CORRUPT, "integrity check: " + check};
    std::string objects;
    if (Status s = QueryText(db.get(), "SELECT count(*) FROM sqlite_schema", objects); !s.Ok()) return s;
    hasTable = objects != "0";
    if (hasTable)
        if (Status s = ReadRows(db.get(), values); !s.Ok()) return s;
    return Exec(db.get(), "COMMIT");
}

Status SetDurability(sqlite3* db) {
    std::string mode;
    if (Status s = QueryText(db, "PRAGMA journal_mode=DELETE", mode); !s.Ok()) return s;
    if (mode != kJournalMode) return {SQLITE_ERROR, "journal mode stayed " + mode};
    return Exec(db, kSetup);
}

Status WriteRows(sqlite3* db, const std::map<std::string, int>& values) {
    if (Status s = Exec(db, kCreateTable); !s.Ok()) return s;
    if (Status s = Exec(db, "DELETE FROM prefs"); !s.Ok()) return s;
    Stmt stmt;
    if (Status s = Prepare(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", stmt); !s.Ok()) return s;
    for (const auto& [key, value] : values) {
        int rc = sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt.get(), 2, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_DONE) return Fail(db, rc, "writing '" + key + "'");
        if (const int rrc = sqlite3_reset(stmt.get()); rrc != SQLITE_OK) return Fail(db, rrc, "writing '" + key + "'");
    }
    return {};
}

// Replaces the file's values with `values` in one transaction; on failure the file keeps what it had.
// On the writer: a failed close is noted in `notes`.
Status WriteStore(const std::string& path, const std::map<std::string, int>& values, std::vector<std::string>& notes) {
    Db db(nullptr, DbCloser{&notes});
    if (Status s = OpenDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db); !s.Ok()) return s;
    if (Status s = SetDurability(db.get()); !s.Ok()) return s;
    if (Status s = Exec(db.get(), "BEGIN IMMEDIATE"); !s.Ok()) return s;
    Status s = WriteRows(db.get(), values);
    if (s.Ok()) s = Exec(db.get(), "COMMIT");
    if (s.Ok() || sqlite3_get_autocommit(db.get())) return s;
    if (const Status r = Exec(db.get(), "ROLLBACK"); !r.Ok()) s.message += "; then " + r.message;
    return s;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    if (std::string home = Env("HOME"); !home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool ExistsWithCompanions(const std::string& path) {
    if (Exists(path)) return true;
    for (const char* suffix : kCompanions)
        if (Exists(path + suffix)) return true;
    return false;
}

// progress.db.unreadable-YYYYMMDD-HHMMSS[-N], a name nothing (nor its companions) has yet.
std::string FreeAsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".unreadable-" + stamp.data();
    std::string name = base;
    for (int n = 1; ExistsWithCompanions(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the file first so that a failure leaves everything where it was, then its companions: a
// journal left behind would be played back into the fresh file and ruin it.
std::string MoveWithCompanions(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return "moving " + from + ": " + ec.message();
    for (const char* suffix : kCompanions) {
        if (!Exists(from + suffix)) continue;
        fs::rename(from + suffix, to + suffix, ec);
        if (ec) return "moving " + from + suffix + ": " + ec.message();
    }
    return "";
}

std::string SaveFailure(const std::string& path, const std::string& why) {
    return "Progress not saved to " + path + " (" + why +
           "). The last good save is kept there; check free space and permissions of its folder, the game tries "
           "again at the next save.";
}

} // namespace

struct PrefsStore::Shared {
    struct Hook {
        std::uint64_t after;  // runs once this save is acknowledged
        std::function<void()> run;
    };

    mutable std::mutex mutex;
    std::string path;
    std::optional<std::map<std::string, int>> waiting;  // the newest copy not yet taken by a write
    std::uint64_t waitingNumber = 0;
    bool posted = false;  // a write is posted that has not taken the waiting copy yet
    std::uint64_t requested = 0;
    std::uint64_t acknowledged = 0;
    std::uint64_t failed = 0;  // the newest save known to have failed
    int written = 0;
    std::vector<std::string> failures;  // for the owner's thread to log
    std::vector<std::string> warnings;  // the same, of less weight
    std::deque<Hook> hooks;             // in the order asked for, so `after` never falls

    // A job of the writer: writes the newest waiting copy and has the platform keep it, then
    // hands on what waited for it.
    void WriteWaiting(SaveWriter& writer) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!waiting) return;
        const std::map<std::string, int> values = std::move(*waiting);
        waiting.reset();
        posted = false;
        const std::uint64_t number = waitingNumber;
        const std::string file = path;
        lock.unlock();
        std::vector<std::string> notes;
        const Status s = WriteStore(file, values, notes);
        if (!notes.empty()) {
            lock.lock();
            warnings.insert(warnings.end(), notes.begin(), notes.end());
            lock.unlock();
        }
        if (!s.Ok()) return Written(number, file, s);
        writer.Keep([this, number, file](bool kept) {
            Written(number, file, kept ? Status{} : Status{SQLITE_IOERR, "the platform did not keep it"});
        });
    }

    // Acknowledges save `number`, or notes that it failed, then runs what is due.
    void Written(std::uint64_t number, const std::string& file, const Status& s) {
        std::unique_lock<std::mutex> lock(mutex);
        if (s.Ok()) {
            acknowledged = std::max(acknowledged, number);
            ++written;
        } else {
            failed = std::max(failed, number);
            failures.push_back(SaveFailure(file, s.message));
        }
        RunDue(lock);
    }

    // Runs, in order and without the lock, every hook whose saves are acknowledged.
    void RunDue(std::unique_lock<std::mutex>& lock) {
        std::vector<std::function<void()>> due;
        while (!hooks.empty() && hooks.front().after <= acknowledged) {
            due.push_back(std::move(hooks.front().run));
            hooks.pop_front();
        }
        lock.unlock();
        for (const auto& run : due) run();
    }
};

PrefsStore::PrefsStore() : shared_(std::make_unique<Shared>()), writer_(MakeInlineWriter()) {}
PrefsStore::~PrefsStore() {
    Flush();
    ReleaseFolderLock();
}

void PrefsStore::SetWriter(std::unique_ptr<SaveWriter> writer) {
    Flush();
    writer_ = writer ? std::move(writer) : MakeInlineWriter();
}

void PrefsStore::SetSaveInBackground(bool on) { SetWriter(on ? MakeThreadWriter() : nullptr); }

bool PrefsStore::writing() const { return !writer_->idle(); }

int PrefsStore::saves() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->written;
}

std::uint64_t PrefsStore::requested() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->requested;
}

std::uint64_t PrefsStore::acknowledged() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->acknowledged;
}

void PrefsStore::Flush() {
    writer_->Finish();
    LogWriteFailures();
}

void PrefsStore::LogWriteFailures() {
    std::vector<std::string> failures, warnings;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        failures.swap(shared_->failures);
        warnings.swap(shared_->warnings);
    }
    for (const std::string& w : warnings) Debug::LogWarning(w);
    for (const std::string& f : failures) Debug::LogError(f);
}

void PrefsStore::AfterSaves(std::function<void()> then) {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->hooks.push_back({shared_->requested, std::move(then)});
    }
    writer_->Post([shared = shared_.get()] {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->RunDue(lock);
    });
}

std::string PrefsStore::ResolveFolder(const std::string& dataDir, const std::string& gameName) {
    if (!dataDir.empty()) return dataDir;
    // Relative values are invalid by the XDG rules and would follow the working directory.
    if (const std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return (fs::path(xdg) / gameName).string();
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    return (fs::path(home) / ".local" / "share" / gameName).string();
}

std::optional<std::map<std::string, int>> PrefsStore::ReadSaved(const std::string& folder) {
    const std::string path = (fs::path(folder) / kFileName).string();
    if (!Exists(path)) return std::nullopt;
    std::map<std::string, int> values;
    bool hasTable = false;
    if (!ReadStore(path, values, hasTable).Ok()) return std::nullopt;
    return values;
}

bool PrefsStore::Open(const std::string& folder) {
    Close();
    if (folder.empty())
        return Detach("no data folder is known (no --data-dir and no HOME)",
                      "Progress can't be saved: no folder to keep it in. Start the game with --data-dir.");
    path_ = (fs::path(folder) / kFileName).string();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        return Detach("the folder " + folder + " can't be created (" + (ec ? ec.message() : "not a folder") + ")",
                      "Progress can't be saved: the folder " + folder +
                          " can't be created. Fix its permissions or start the game with --data-dir.");
    if (const SaveRefusal refusal = writer_->Refusal(); !refusal.reason.empty())
        return OpenWithoutSaving(refusal.reason, refusal.notice);
    if (!TakeFolderLock(folder))
        return OpenWithoutSaving("another copy of the game is using " + folder,
                                 "Another copy of the game is running on " + folder +
                                     ": this one plays on without saving. Close both and start one to keep your progress.");
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->path = path_;
    }
    if (!Exists(path_)) return CreateStoreFile();
    bool hasTable = false;
    std::map<std::string, int> loaded;
    const Status read = ReadStore(path_, loaded, hasTable);
    if (read.Busy())
        return Detach(path_ + " is in use by another program (" + read.message + ")",
                      "Saved progress is in use by another program, probably another copy of the game: "
                      "progress made now won't be saved. Close the other copy and restart.");
    if (!read.Ok()) return SetAside(read.message);
    values_ = std::move(loaded);
    if (!hasTable) return CreateStoreFile();
    WarnIfReadOnly(folder);
    return true;
}

// Another copy of the game holds the folder, or the platform says this one may not save: play
// goes on from what was last saved, and nothing of this session is written, so neither copy's
// progress silently replaces the other's. A file another copy may be writing right now is left
// alone even when it can't be read.
bool PrefsStore::OpenWithoutSaving(const std::string& reason, const std::string& notice) {
    bool hasTable = false;
    std::map<std::string, int> loaded;
    if (Exists(path_) && ReadStore(path_, loaded, hasTable).Ok()) values_ = std::move(loaded);
    return Detach(reason, notice);
}

// A lock the kernel drops when the process ends, however it ends, so a killed game never leaves
// the folder locked. A folder we can't create the file in can't be saved to anyway (WarnIfReadOnly
// says so), so it is taken as ours.
bool PrefsStore::TakeFolderLock(const std::string& folder) {
    const std::string lockPath = (fs::path(folder) / kLockName).string();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    lockFd_ = fd;
    return true;
}

void PrefsStore::ReleaseFolderLock() {
    if (lockFd_ < 0) return;
    ::close(lockFd_);  // closing drops the lock
    lockFd_ = -1;
}

// sqlite reads a store it may not write without a word, and the first save would be the first to
// fail; the player should know at start that progress made now stays in memory.
void PrefsStore::WarnIfReadOnly(const std::string& folder) {
    // A save writes the file and, beside it, its journal.
    const std::string blocked = access(path_.c_str(), W_OK) != 0 ? path_ : access(folder.c_str(), W_OK) != 0 ? folder : "";
    if (blocked.empty()) return;
    notice_ = "Progress can't be saved: " + blocked + " is read-only. Fix its permissions or start the game with --data-dir.";
    Debug::LogError("The save store " + path_ + " was read, but " + blocked +
                    " is read-only: progress made now is kept in memory and each save tries again.");
}

void PrefsStore::Close() {
    Flush();
    ReleaseFolderLock();
    values_.clear();
    path_.clear();
    notice_.clear();
    detached_.clear();
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->path.clear();
    shared_->hooks.clear();  // they waited for saves of a file that is no longer ours
}

int PrefsStore::GetInt(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void PrefsStore::SetInt(const std::string& key, const int value) { values_[key] = value; }

bool PrefsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefsStore::DeleteKey(const std::string& key) { values_.erase(key); }

void PrefsStore::DeleteAll() { values_.clear(); }

bool PrefsStore::Save() {
    std::uint64_t number = 0;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        number = ++shared_->requested;
        // A store that can't save fails every save at once, so nothing waiting for one runs.
        if (!detached_.empty() || path_.empty()) shared_->failed = number;
    }
    if (!detached_.empty()) {
        Debug::LogError("Progress not saved: " + detached_ + ".");
        return false;
    }
    if (path_.empty()) {
        Debug::LogWarning("Progress not saved: no save file was opened, values are kept in memory only.");
        return false;
    }
    bool post = false;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->waiting = values_;
        shared_->waitingNumber = number;
        post = !shared_->posted;
        shared_->posted = true;
    }
    if (post) writer_->Post([shared = shared_.get(), writer = writer_.get()] { shared->WriteWaiting(*writer); });
    LogWriteFailures();
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->failed < number;
}

// Makes sure the file exists with its table, so that a store that can't be written shows up at
// once. The write is the session's first save, on the writer like every other (a thread keeps
// its syncs out of the start-up); a folder we can't write to is told now.
bool PrefsStore::CreateStoreFile() {
    const std::string folder = fs::path(path_).parent_path().string();
    const bool writable = access(folder.c_str(), W_OK) == 0;
    if (writable && Save()) return true;
    if (notice_.empty())
        notice_ = "Progress can't be saved in " + path_ + ". Check free space and the folder's permissions.";
    Debug::LogError("Can't create the save file " + path_ + (writable ? "" : " (its folder is read-only)") +
                    "; progress is kept in memory and each save tries again.");
    return false;
}

bool PrefsStore::SetAside(const std::string& reason) {
    const std::string aside = FreeAsideName(path_);
    if (const std::string error = MoveWithCompanions(path_, aside); !error.empty())
        return Detach("the unreadable save " + path_ + " could not be moved aside (" + error + ")",
                      "Saved progress could not be read, nor moved out of the way: progress made now won't be "
                      "saved. Move " + path_ + " elsewhere and restart.");
    notice_ = "Saved progress could not be read. It was kept as " + aside + " and the game starts afresh.";
    Debug::LogError("Saved progress in " + path_ + " could not be read (" + reason + "). It was moved to " + aside +
                    " (with any -journal/-wal/-shm files) and play goes on from defaults. To try it again, quit "
                    "the game and rename it back to " + path_ + ".");
    CreateStoreFile();
    return false;
}

bool PrefsStore::Detach(const std::string& reason, const std::string& notice) {
    detached_ = reason;
    notice_ = notice;
    Debug::LogError("Progress will not be saved this session: " + reason + ".");
    return false;
}

} // namespace engine
