/*
 * Exercises a store of integer values by key, kept in a SQLite file named progress.db, against
 * real folders, locks and processes. Most tests open a store in a fresh temporary folder, set
 * values, save, and then look at the result through a new store or through ReadSaved, which reads
 * the file while another store holds the folder. Trouble is made from outside the store: damaged
 * bytes, a competing SQLite lock, permissions, a file-size limit, a refusing writer or SIGKILL. A
 * store has to be closed or destroyed before the next one can open the same folder for writing.
 * Debug's lines and Notice() are checked for what the log and the player are told.
 */
#include "engine/storage/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveWriter.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Only the start of the name is fixed here; the tests find the full name by listing the folder.
constexpr const char* kAsidePrefix = "progress.db.unreadable-";
// SQLite names its rollback journal, write-ahead log and shared-memory files by adding these to
// the database's name.
const std::vector<std::string> kCompanions = {"-journal", "-wal", "-shm"};

// The temporary stream closes at the end of the statement, so the bytes are in the file when this
// returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file's bytes, or for a folder its entries' names and bytes, so either can be compared after a move.
std::string Snapshot(const fs::path& path) {
    if (!fs::is_directory(path)) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A folder holding one file `inside` with the text `keep me` becomes `inside:keep me;`.
    // Subfolders are expanded the same way by recursion.
    std::string all;
    for (const auto& entry : fs::directory_iterator(path))
        all += entry.path().filename().string() + ":" + Snapshot(entry.path()) + ";";
    return all;
}

// Every moved-aside store in `dir` (not their companions), sorted by name.
std::vector<fs::path> AsideStores(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        bool companion = false;
        // A companion keeps its suffix when it is moved, so a name such as
        // `progress.db.unreadable-1-wal` starts with the prefix too and would be counted as a
        // second store.
        for (const std::string& suffix : kCompanions)
            companion = companion || name.ends_with(suffix);
        if (name.starts_with(kAsidePrefix) && !companion) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Tries the real operation instead of reading mode bits, since root can create files in a folder
// marked read-only. The removal does nothing if the probe was never made.
bool CanCreateFileIn(const fs::path& dir) {
    const bool created = std::ofstream(dir / "probe").is_open();
    fs::remove(dir / "probe");
    return created;
}

// Changes the file through a plain SQLite connection, behind the store's back. A failed ASSERT
// here ends only this helper; the calling test goes on.
void Sql(const fs::path& db, const std::string& sql) {
    sqlite3* raw = nullptr;
    const int orc = sqlite3_open(db.c_str(), &raw);
    // When opening fails the statement is not run and the open error is the one reported.
    const int rc = orc == SQLITE_OK ? sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) : orc;
    // Comes before the ASSERT, which would return early and leave the connection open.
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// The store is destroyed on return, which frees the folder for the test to damage the file or open
// it again.
void SaveValues(const fs::path& dir, const std::vector<std::pair<std::string, int>>& values) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir));
    for (const auto& [key, value] : values) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
}

// What the file holds now, read beside the store that has the folder.
int OnDisk(const fs::path& folder, const std::string& key) {
    // A missing key gives 0, the same as a stored 0, so tests that care about the difference use
    // OnDiskHas.
    const auto saved = PrefsStore::ReadSaved(folder);
    EXPECT_TRUE(saved) << folder;
    return saved && saved->contains(key) ? saved->at(key) : 0;
}
bool OnDiskHas(const fs::path& folder, const std::string& key) {
    const auto saved = PrefsStore::ReadSaved(folder);
    return saved && saved->contains(key);
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsole(false);
        // Debug's lines are shared by the whole process, so those of an earlier test could satisfy
        // a Contains check here.
        Debug::Clear();
        // mkdtemp writes the unique name over the X characters in place, so it needs a modifiable
        // buffer, and `pattern` holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // A test that stops early can leave a folder without write permission, which remove_all
        // could not empty. The owner's rights are added to a folder before the iterator steps into
        // it, and errors go to `ec` so that cleanup never throws.
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path Folder(const std::string& name) const { return dir_ / name; }

    fs::path dir_;
};

// The folder and its parent do not exist yet, so Open has to create both levels.
TEST_F(PrefsStoreTest, ValuesSurviveReopenAndOnlySavedOnesCount) {
    const fs::path folder = Folder("nested/deeper");
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(folder));
        EXPECT_EQ(store.Path(), (folder / "progress.db").string());
        store.SetInt("coins", 42);
        store.SetInt("doomed", 1);
        ASSERT_TRUE(store.Save());
        // The second save mixes new keys, a changed one (42 becomes -3) and a deleted one. The two
        // limits check that the full int range survives the trip through SQLite.
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetInt("coins", -3);
        store.DeleteKey("doomed");
        ASSERT_TRUE(store.Save());
        // Set after the last Save and then dropped with the store: destroying a store must not
        // save by itself.
        store.SetInt("unsaved", 9);
    }
    PrefsStore store;
    ASSERT_TRUE(store.Open(folder));
    EXPECT_EQ(store.Notice(), "");
    EXPECT_EQ(store.GetInt("coins"), -3);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_FALSE(store.HasKey("doomed"));
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_EQ(store.GetInt("never-set"), 0);

    // Clears the values in memory; the file follows only with the Save below.
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    // `store` is still in scope, so without this Close it would hold the folder and `wiped` would
    // open as a second copy.
    store.Close();
    PrefsStore wiped;
    ASSERT_TRUE(wiped.Open(folder));
    EXPECT_FALSE(wiped.HasKey("coins"));
}

// Each case spoils progress.db in its own way, then expects the same recovery: the old files moved
// aside unchanged, the player told, default values in use, and a new store that saves and reopens
// normally.
TEST_F(PrefsStoreTest, UnreadableStoreIsMovedAsideAndPlayGoesOnFromDefaults) {
    struct Case {
        std::string name;
        std::function<void(const fs::path& folder)> spoil;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const fs::path& f) { WriteBytes(f / "progress.db", std::string(3000, 'x')); }},
        {"garbage_with_companions",
         [](const fs::path& f) {
             // The main file and its three companions hold different bytes, so a mix-up while
             // moving them would show.
             WriteBytes(f / "progress.db", "not a database at all, not even close");
             WriteBytes(f / "progress.db-journal", "journal bytes");
             WriteBytes(f / "progress.db-wal", "wal bytes");
             WriteBytes(f / "progress.db-shm", "shm bytes");
         }},
        {"truncated",
         [](const fs::path& f) {
             // 2000 rows make the file many pages long, so cutting it in half removes pages the
             // database still refers to.
             std::vector<std::pair<std::string, int>> many;
             for (int i = 0; i < 2000; ++i) many.emplace_back("level-" + std::to_string(i) + "-best-time", i);
             SaveValues(f, many);
             fs::resize_file(f / "progress.db", fs::file_size(f / "progress.db") / 2);
         }},
        {"wrong_table", [](const fs::path& f) { Sql(f / "progress.db", "CREATE TABLE scores (name TEXT, points INT)"); }},
        {"text_value",
         [](const fs::path& f) {
             // Only `x` is damaged, but `a` is expected to read 0 afterwards as well: one bad row
             // puts the whole store aside, and its good rows are not picked out.
             SaveValues(f, {{"a", 1}, {"x", 2}});
             Sql(f / "progress.db", "UPDATE prefs SET value = 'lots' WHERE key = 'x'");
         }},
        {"real_value",
         [](const fs::path& f) {
             // A valid SQLite number, but not an integer; it must not be rounded to 1 or 2.
             SaveValues(f, {{"x", 2}});
             Sql(f / "progress.db", "UPDATE prefs SET value = 1.5");
         }},
        {"value_beyond_32_bits",
         [](const fs::path& f) {
             // 1099511627776 is 2 to the power 40: it fits SQLite's 64-bit integer but not an int,
             // and cutting it to 32 bits would quietly give 0.
             SaveValues(f, {{"x", 2}});
             Sql(f / "progress.db", "UPDATE prefs SET value = 1099511627776");
         }},
        {"folder_in_its_place",
         [](const fs::path& f) {
             // SQLite cannot open a folder as a database. The file inside must still be there
             // after the move.
             fs::create_directories(f / "progress.db");
             WriteBytes(f / "progress.db" / "inside", "keep me");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Folder(c.name);
        fs::create_directories(folder);
        c.spoil(folder);
        // Taken before Open, which moves the files. The empty suffix stands for progress.db
        // itself, so `garbage` records one entry and `garbage_with_companions` four.
        std::vector<std::pair<std::string, std::string>> before;  // suffix, content
        for (const std::string& suffix : {std::string(), kCompanions[0], kCompanions[1], kCompanions[2]})
            if (fs::exists(folder / ("progress.db" + suffix)))
                before.emplace_back(suffix, Snapshot(folder / ("progress.db" + suffix)));
        Debug::Clear();

        PrefsStore store;
        EXPECT_FALSE(store.Open(folder));
        const std::vector<fs::path> aside = AsideStores(folder);
        // Stops the test if nothing was moved, because aside[0] is used from here on.
        ASSERT_EQ(aside.size(), 1u);
        // Companions must follow under the new name plus their own suffix, since SQLite finds them
        // by the database's name.
        for (const auto& [suffix, content] : before)
            EXPECT_EQ(Snapshot(aside[0].string() + suffix), content) << "progress.db" << suffix;
        // A journal or log left behind would sit beside the new progress.db, where SQLite could
        // take it for that file's own.
        for (const std::string& suffix : kCompanions) EXPECT_FALSE(fs::exists(folder / ("progress.db" + suffix)));
        EXPECT_TRUE(Debug::Contains(aside[0].string()));
        EXPECT_TRUE(Debug::Contains(store.Path()));
        EXPECT_NE(store.Notice().find(aside[0].string()), std::string::npos);
        EXPECT_FALSE(store.HasKey("x"));
        EXPECT_EQ(store.GetInt("a"), 0);

        // Recovery must leave a working store in the old place. The empty notice on reopening
        // shows that the player is told once and not at each start.
        store.SetInt("a", 7);
        EXPECT_TRUE(store.Save());
        store.Close();
        PrefsStore reopened;
        EXPECT_TRUE(reopened.Open(folder));
        EXPECT_EQ(reopened.GetInt("a"), 7);
        EXPECT_EQ(reopened.Notice(), "");
    }
}

// A file killed before its first write, or made by a tool, holds nothing yet: a new store.
TEST_F(PrefsStoreTest, AnEmptyFileIsTakenAsANewStore) {
    const fs::path folder = Folder("empty");
    fs::create_directories(folder);
    // SQLite itself treats a file of zero length as an empty database.
    WriteBytes(folder / "progress.db", "");
    PrefsStore store;
    EXPECT_TRUE(store.Open(folder));
    EXPECT_EQ(store.Notice(), "");
    EXPECT_TRUE(AsideStores(folder).empty());
    store.SetInt("a", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(folder, "a"), 3);
}

// Two copies of the game on one folder: the second reads what the first saved and plays on, but
// writes nothing, so neither silently replaces the other's progress. The folder is free again as
// soon as the first closes (or dies: the kill tests below reopen after each SIGKILL).
TEST_F(PrefsStoreTest, ASecondCopyOnTheFolderReadsButNeverWrites) {
    const fs::path folder = Folder("shared");
    PrefsStore first;
    ASSERT_TRUE(first.Open(folder));
    first.SetInt("tier", 14);
    ASSERT_TRUE(first.Save());

    PrefsStore second;
    Debug::Clear();
    // False here does not mean that nothing was read: the saved 14 is loaded, and CanSave is what
    // tells that this copy cannot write.
    EXPECT_FALSE(second.Open(folder));
    EXPECT_FALSE(second.CanSave());
    EXPECT_EQ(second.GetInt("tier"), 14) << "it plays on from the saved progress";
    EXPECT_NE(second.Notice().find("Another copy of the game"), std::string::npos) << second.Notice();
    EXPECT_TRUE(Debug::Contains("another copy of the game is using"));
    second.SetInt("tier", 3);
    EXPECT_FALSE(second.Save());
    bool ran = false;
    second.AfterSaves([&ran] { ran = true; });
    EXPECT_FALSE(ran) << "nothing that waits for its saves goes ahead";

    // The copies now disagree, 15 in the first and 3 in the second. `next` reading 15 after both
    // are closed shows that the 3 never reached the file, not even on Close.
    first.SetInt("tier", 15);
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(OnDisk(folder, "tier"), 15);
    first.Close();
    second.Close();
    PrefsStore next;
    EXPECT_TRUE(next.Open(folder));
    EXPECT_TRUE(next.CanSave());
    EXPECT_EQ(next.GetInt("tier"), 15);
}

// What waits for a save runs once the file holds it, on either writer; a save that failed holds
// it back until a later one succeeds.
TEST_F(PrefsStoreTest, WhatFollowsASaveRunsOnlyOnceTheFileHoldsIt) {
    // The same steps run with saves made inside Save() and with saves made on a thread; each mode
    // has its own folder.
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "thread" : "inline");
        const fs::path folder = Folder(background ? "after-thread" : "after-inline");
        PrefsStore store;
        ASSERT_TRUE(store.Open(folder));
        store.SetSaveInBackground(background);
        std::vector<int> seen;  // what the file held when each follower ran
        // Each follower reads the file at the moment it runs, so `seen` shows both that it ran and
        // which state was on disk by then.
        const auto follow = [&] { store.AfterSaves([&seen, folder] { seen.push_back(OnDisk(folder, "a")); }); };

        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
        follow();
        // Waits for the background writer, so that the checks below do not race with it.
        store.Flush();
        EXPECT_EQ(seen, std::vector<int>{1});
        EXPECT_EQ(store.acknowledged(), store.requested());

        // The folder takes the name SQLite needs for its rollback journal, and without a journal
        // the transaction cannot start writing. This works for root too.
        fs::create_directory(folder / "progress.db-journal");  // every write fails
        store.SetInt("a", 2);
        // The result is not checked because the modes differ: an inline save fails here and now,
        // while a background one is only taken and fails later.
        store.Save();
        follow();
        store.Flush();
        EXPECT_EQ(seen, std::vector<int>{1}) << "held back by the failed save";
        EXPECT_LT(store.acknowledged(), store.requested());
        fs::remove(folder / "progress.db-journal");
        store.SetInt("a", 3);
        ASSERT_TRUE(store.Save());
        store.Flush();
        // The follower held back since the failed save runs after the third one, so it sees 3. The
        // value 2 was never on disk.
        EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    }
}

// A writer that runs each job at once but holds each Keep until the test answers it, as a
// browser's copy of its files to IndexedDB answers later; the jobs behind a held Keep wait. With
// a `refusal`, it tells the store that this copy of the game may not save.
class HeldWriter final : public SaveWriter {
public:
    explicit HeldWriter(SaveRefusal refusal = {}) : refusal_(std::move(refusal)) {}
    // Jobs run on the caller's thread, inside Post or Answer, so the test decides the exact order
    // of events without any waiting.
    void Post(std::function<void()> job) override {
        jobs_.push_back(std::move(job));
        RunReady();
    }
    // While this is set RunReady starts no further job, so the next job cannot replace the
    // callback before it is answered.
    void Keep(std::function<void(bool kept)> kept) override { held_ = std::move(kept); }
    void Finish() override {}
    bool idle() const override { return jobs_.empty() && !held_; }
    SaveRefusal Refusal() const override { return refusal_; }

    bool holding() const { return static_cast<bool>(held_); }
    // Answers the held Keep, then runs the jobs that waited behind it.
    void Answer(bool kept) {
        ASSERT_TRUE(held_) << "nothing was held";
        // Moved out and cleared before the call, because the callback may post new work. Clearing
        // it afterwards could wipe a Keep that arrived during the call.
        const auto answer = std::move(held_);
        held_ = nullptr;
        answer(kept);
        RunReady();
    }

private:
    void RunReady() {
        // `held_` is looked at again after each job, since a job may itself call Keep, and the
        // jobs behind it then have to wait.
        while (!held_ && !jobs_.empty()) {
            const std::function<void()> job = std::move(jobs_.front());
            // Removed before it runs: a job that posts another comes back into RunReady, which
            // would otherwise find the same job in front and run it again.
            jobs_.pop_front();
            job();
        }
    }

    SaveRefusal refusal_;
    std::deque<std::function<void()>> jobs_;
    std::function<void(bool)> held_;
};

// A save counts only once the writer has kept its commit: until then it is not acknowledged and
// nothing that follows it runs, and saves asked for meanwhile wait behind it. One the platform
// could not keep is told, and holds what follows back until a later save is kept.
TEST_F(PrefsStoreTest, ASaveCountsOnlyOnceTheWriterHasKeptIt) {
    const fs::path folder = Folder("kept");
    auto owned = std::make_unique<HeldWriter>();
    // The store takes ownership of the writer, so this reference is the test's way to reach it and
    // is valid only while the store keeps that writer.
    HeldWriter& writer = *owned;
    PrefsStore store;
    store.SetWriter(std::move(owned));
    ASSERT_TRUE(store.Open(folder));
    // Opening a new folder already makes a save. Until its Keep is answered, every later job would
    // stay in the queue.
    writer.Answer(true);  // the first save, which made the file
    std::vector<int> seen;  // what the file held when each follower ran
    const auto follow = [&] { store.AfterSaves([&seen, folder] { seen.push_back(OnDisk(folder, "a")); }); };

    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    follow();
    EXPECT_EQ(OnDisk(folder, "a"), 1) << "committed";
    EXPECT_TRUE(seen.empty()) << "but not yet kept";
    EXPECT_LT(store.acknowledged(), store.requested());
    EXPECT_TRUE(store.writing());
    // This job stays queued behind the unanswered Keep, which is why the file still holds 1 below
    // although Save returned true.
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    follow();
    EXPECT_EQ(OnDisk(folder, "a"), 1) << "the next write waits behind the held one";

    // The first follower runs before the waiting job does, so it reads 1. Then that job commits 2
    // and its own Keep is held in turn.
    writer.Answer(true);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(OnDisk(folder, "a"), 2);
    Debug::Clear();
    // The file holds 2 already, but the commit does not count, so the second follower keeps
    // waiting.
    writer.Answer(false);
    store.Flush();
    EXPECT_EQ(seen, std::vector<int>{1}) << "a commit the platform could not keep is not acknowledged";
    EXPECT_TRUE(Debug::Contains("the platform did not keep it"));
    // A refused Keep ends the save: it is not acknowledged, but it is no longer in progress
    // either.
    EXPECT_FALSE(store.writing());

    store.SetInt("a", 3);
    ASSERT_TRUE(store.Save());
    writer.Answer(true);
    // The follower queued with the value 2 runs now and reads 3, the state that was finally kept.
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(store.acknowledged(), store.requested());
}

// A writer that refuses (a browser tab beside another, or one that could not read its saves back)
// leaves the store as a second copy on the folder leaves it: the saved values read, nothing
// written, the player told.
TEST_F(PrefsStoreTest, AWriterThatRefusesLeavesTheSavesAsTheyWere) {
    const fs::path folder = Folder("refused");
    // Written with the default writer, so there is a good file to leave alone.
    SaveValues(folder, {{"tier", 7}});
    // Whole bytes are compared at the end, which also catches a rewrite that would leave the same
    // values.
    const std::string before = Snapshot(folder / "progress.db");
    PrefsStore store;
    // The first text is expected in the log, the second is the notice shown to the player.
    store.SetWriter(std::make_unique<HeldWriter>(SaveRefusal{"the platform says no", "Progress is not saved here."}));
    Debug::Clear();
    EXPECT_FALSE(store.Open(folder));
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.GetInt("tier"), 7);
    EXPECT_EQ(store.Notice(), "Progress is not saved here.");
    EXPECT_TRUE(Debug::Contains("the platform says no"));
    store.SetInt("tier", 8);
    EXPECT_FALSE(store.Save());
    store.Close();
    EXPECT_EQ(Snapshot(folder / "progress.db"), before);
}

TEST_F(PrefsStoreTest, SecondUnreadableStoreDoesNotOverwriteTheFirstOneMovedAside) {
    const fs::path folder = Folder("twice");
    fs::create_directories(folder);
    // Each round puts junk at the same path, so the second move has to pick a name that is not
    // taken.
    for (const char* junk : {"first junk", "second junk"}) {
        WriteBytes(folder / "progress.db", junk);
        PrefsStore store;
        EXPECT_FALSE(store.Open(folder));
    }
    const std::vector<fs::path> aside = AsideStores(folder);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {Snapshot(aside[0]), Snapshot(aside[1])};
    // Name order need not be the order in which the files were moved, so the contents are sorted
    // before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first junk", "second junk"}));
}

// A lock means another copy of the game is running: its file is fine and must not be moved away.
TEST_F(PrefsStoreTest, StoreLockedByAnotherProgramIsLeftAlone) {
    const fs::path folder = Folder("locked");
    SaveValues(folder, {{"a", 5}});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "progress.db").c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading as well as writing, so Open
    // cannot learn what the file holds.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    PrefsStore store;
    EXPECT_FALSE(store.Open(folder));
    EXPECT_NE(store.Notice(), "");
    EXPECT_TRUE(AsideStores(folder).empty());
    store.SetInt("a", 6);
    EXPECT_FALSE(store.Save());
    // With the lock gone SQLite would accept a write again, so the refusal checked below must come
    // from the store itself.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_FALSE(store.Save()) << "a store opened without reading the file must never overwrite it";
    store.Close();
    PrefsStore after;
    ASSERT_TRUE(after.Open(folder));
    EXPECT_EQ(after.GetInt("a"), 5);
}

// Each row needs permissions that bite, which root ignores: there it is skipped.
TEST_F(PrefsStoreTest, AStoreThatCannotBeWrittenIsReportedAtOpen) {
    // A read-only folder matters even when the file is writable, because SQLite has to create its
    // journal beside the database.
    struct Case {
        std::string name;
        fs::perms file, folder;
    } cases[] = {
        {"read_only_file", fs::perms(0444), fs::perms(0755)},
        {"read_only_folder", fs::perms(0644), fs::perms(0555)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Folder(c.name);
        SaveValues(folder, {{"a", 4}});
        fs::permissions(folder / "progress.db", c.file);
        fs::permissions(folder, c.folder);
        // Opening in append mode tests write access without changing the bytes. One refusal, of
        // the file or of the folder, is enough for the row to count.
        const bool bites = !std::ofstream(folder / "progress.db", std::ios::app).is_open() || !CanCreateFileIn(folder);
        if (bites) {
            Debug::Clear();
            PrefsStore store;
            // Unlike a locked store, this one opens with true: its values could be read, and the
            // notice carries the warning about saving.
            EXPECT_TRUE(store.Open(folder)) << "the saved values are read";
            EXPECT_EQ(store.GetInt("a"), 4);
            EXPECT_NE(store.Notice().find("is read-only"), std::string::npos) << store.Notice();
            EXPECT_TRUE(Debug::Contains("is read-only: progress made now is kept in memory"));
        }
        fs::permissions(folder, fs::perms(0755));
        fs::permissions(folder / "progress.db", fs::perms(0644));
    }
}

TEST_F(PrefsStoreTest, FolderThatCannotBeCreatedKeepsValuesInMemoryOnly) {
    // A regular file stands where a parent folder is needed, so creating the path fails for root
    // as well.
    WriteBytes(dir_ / "a-file", "");
    PrefsStore store;
    EXPECT_FALSE(store.Open(dir_ / "a-file" / "game"));
    EXPECT_NE(store.Notice(), "");
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a"), 3);
    Debug::Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(Debug::Lines().empty());
    EXPECT_EQ(Debug::Lines().back().level, Debug::Level::Error);
}

// Every break here also stops root, which ignores permission bits; the read-only folder row only
// counts where the permissions really bite.
class PrefsStoreSaveFailureTest : public PrefsStoreTest {
protected:
    // Repairs what a case left behind if a failed ASSERT ended it early. The size limit and the
    // signal setting belong to the whole process and would make later tests fail, and both are put
    // back before the base class removes the folder.
    void TearDown() override {
        if (locker_) sqlite3_close(locker_);
        if (oldLimit_) RestoreFileSizeLimit();
        PrefsStoreTest::TearDown();
    }

    // A zero file-size limit makes every write fail, as a full disk does, even for root.
    void FillDisk() {
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        oldLimit_ = limit;
        // Writing past the limit raises SIGXFSZ, which kills the process by default. Ignoring it
        // turns the signal into an ordinary write error, so this has to come before the limit
        // drops.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard one stays, so that a process without root
        // rights can raise it again.
        limit.rlim_cur = 0;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void RestoreFileSizeLimit() {
        // The limit goes back first: with the old handler restored while the limit is still zero,
        // a write could end the process.
        setrlimit(RLIMIT_FSIZE, &*oldLimit_);
        std::signal(SIGXFSZ, oldHandler_);
        oldLimit_.reset();
    }

    // Set only while the `locked` case holds its lock. The repair step resets it to null so that
    // TearDown does not close the connection twice.
    sqlite3* locker_ = nullptr;
    std::optional<rlimit> oldLimit_;
    void (*oldHandler_)(int) = SIG_DFL;
};

// Each case breaks saving in one way, checks that the file still holds the last good state, then
// repairs it and expects the same store to save what it kept in memory.
TEST_F(PrefsStoreSaveFailureTest, FailedSaveKeepsLastGoodStateAndALaterSaveWorks) {
    struct Case {
        std::string name;
        std::function<void(const fs::path& folder)> breakIt;
        std::function<void(const fs::path& folder)> repair;
        bool permissionsOnly = false;
    };
    const std::vector<Case> cases = {
        {"folder_removed", [](const fs::path& f) { fs::rename(f, f.string() + "-gone"); },
         [](const fs::path& f) { fs::rename(f.string() + "-gone", f); }},
        {"journal_blocked", [](const fs::path& f) { fs::create_directory(f / "progress.db-journal"); },
         [](const fs::path& f) { fs::remove(f / "progress.db-journal"); }},
        {"locked",
         [this](const fs::path& f) {
             // An ASSERT inside a lambda leaves only the lambda, not the test.
             ASSERT_EQ(sqlite3_open((f / "progress.db").c_str(), &locker_), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(locker_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [this](const fs::path&) {
             sqlite3_exec(locker_, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(locker_);
             locker_ = nullptr;
         }},
        {"disk_full", [this](const fs::path&) { FillDisk(); }, [this](const fs::path&) { RestoreFileSizeLimit(); }},
        // Fails inside the transaction, after the old rows are gone and the first new one is in:
        // all of it must be rolled back.
        {"row_refused_midway",
         [](const fs::path& f) {
             // The trigger is stored in the database itself, so it still acts on the store's
             // connection after this one has closed.
             Sql(f / "progress.db",
                 "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'b' BEGIN SELECT RAISE(ABORT, 'refused'); END");
         },
         [](const fs::path& f) { Sql(f / "progress.db", "DROP TRIGGER refuse"); }},
        {"read_only_folder", [](const fs::path& f) { fs::permissions(f, fs::perms(0555)); },
         [](const fs::path& f) { fs::permissions(f, fs::perms(0755)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Folder(c.name);
        PrefsStore store;
        ASSERT_TRUE(store.Open(folder));
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
        // From here on the file holds a=1 and memory holds a=2 and b=2, so a partly written save
        // would be seen at once.
        store.SetInt("a", 2);
        store.SetInt("b", 2);

        c.breakIt(folder);
        // Where the permissions do not bite, as for root, the save would succeed, so the case is
        // undone and skipped.
        if (c.permissionsOnly && CanCreateFileIn(folder)) {
            c.repair(folder);
            continue;
        }
        Debug::Clear();
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(Debug::Contains(store.Path()));
        c.repair(folder);

        // Read after the repair, since some breaks, such as the moved folder or the lock, also
        // keep the file from being read.
        EXPECT_EQ(OnDisk(folder, "a"), 1);
        EXPECT_FALSE(OnDiskHas(folder, "b"));
        // No value is set again: the failed save must have left its changes waiting for this one.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(OnDisk(folder, "a"), 2);
        EXPECT_EQ(OnDisk(folder, "b"), 2);
    }
}

TEST_F(PrefsStoreTest, BackgroundSavesReachTheDiskNewestLastAndAFailedOneIsToldAndKeepsTheLastGood) {
    const fs::path folder = Folder("background");
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(folder));
        store.SetSaveInBackground(true);
        // Save returns true as soon as the request is taken, before anything is known to be on
        // disk.
        for (int i = 1; i <= 20; ++i) {
            store.SetInt("a", i);
            EXPECT_TRUE(store.Save());
        }
        store.SetSaveInBackground(false);  // waits for the writer
        // The bounds leave room for requests being merged while the writer is busy: 20 saves may
        // become fewer writes, but the last state must be among them.
        EXPECT_GE(store.saves(), 1);
        EXPECT_LE(store.saves(), 20);
        EXPECT_EQ(OnDisk(folder, "a"), 20) << "the newest state is the one written last";

        store.SetSaveInBackground(true);
        fs::create_directory(folder / "progress.db-journal");  // every write now fails
        Debug::Clear();
        store.SetInt("a", 99);
        EXPECT_TRUE(store.Save()) << "taken: the frame goes on";
        // Waits for the writer, so the failure has been logged and the journal folder can be
        // removed without racing with the write.
        store.SetSaveInBackground(false);
        EXPECT_TRUE(Debug::Contains(store.Path())) << "the failure is told once the writer is done";
        fs::remove(folder / "progress.db-journal");
        EXPECT_EQ(OnDisk(folder, "a"), 20);

        store.SetSaveInBackground(true);
        store.SetInt("b", 5);
        EXPECT_TRUE(store.Save());
    }  // the end waits for the last write
    PrefsStore later;
    ASSERT_TRUE(later.Open(folder));
    // 99 failed to save earlier but stayed in memory, so the save made for `b` wrote it too.
    EXPECT_EQ(later.GetInt("a"), 99);
    EXPECT_EQ(later.GetInt("b"), 5);
}

// A child process saves in an endless loop and reports each finished save through a pipe; the
// parent kills it at a random moment and reopens the folder. Every key gets the same number in a
// save, so a file mixing two saves shows up as unequal values.
TEST_F(PrefsStoreTest, SaveKilledAtAnyMomentLeavesOneOfTheSavedStates) {
    // Shown in the trace so that a failing run's choice of save counts and delays can be tried
    // again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const fs::path folder = Folder("killed");
    // Enough rows that a save spans several pages, so a kill can land between page writes.
    std::vector<std::string> fillers;
    for (int n = 0; n < 400; ++n) fillers.push_back("slot-" + std::to_string(n));
    // The newest value known to be saved, carried from round to round because all rounds use one
    // folder.
    int lastReported = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PrefsStore store;
            // The exit code tells the parent which step failed: 3 opening, 4 saving, 5 reporting.
            // _exit leaves without running the cleanup of the test process this child was copied
            // from.
            if (!store.Open(folder)) _exit(3);
            // Goes on from the value on disk, so the numbers keep rising across rounds. With 8
            // stored, the first save of the next round writes 9.
            for (int i = store.GetInt("a") + 1;; ++i) {
                store.SetInt("a", i);
                for (const std::string& key : fillers) store.SetInt(key, i);
                store.SetInt("b", i);
                if (!store.Save()) _exit(4);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
            }
        }
        // The parent must drop its copy of the write end, or the reading loop after the kill would
        // never see the end of the pipe and would wait forever.
        close(fds[1]);
        // Waits for 0 to 5 reports and then up to 2999 microseconds more. With 0 the kill can land
        // while the child is still opening the store.
        const int savesBeforeKill = static_cast<int>(rng() % 6);
        int value = 0;
        for (int n = 0; n < savesBeforeKill && read(fds[0], &value, sizeof value) == sizeof value; ++n)
            lastReported = value;
        usleep(rng() % 3000);
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is gone no more reports can come. The loop below takes those still in the
        // pipe, without which lastReported would be too low for the upper bound.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        while (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        close(fds[0]);
        // The child never leaves its loop by choice, so a normal exit means that one of its steps
        // failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with " << WEXITSTATUS(status);

        PrefsStore store;
        ASSERT_TRUE(store.Open(folder)) << store.Notice();
        EXPECT_TRUE(AsideStores(folder).empty());
        EXPECT_EQ(store.GetInt("a"), store.GetInt("b"));
        for (const std::string& key : fillers) ASSERT_EQ(store.GetInt(key), store.GetInt("a")) << key;
        // The last reported save is durable; the one after it may have committed just before the kill.
        EXPECT_GE(store.GetInt("a"), lastReported);
        // If 7 was reported and the kill fell between the commit of 8 and its report, the file
        // holds 8. It cannot hold 9, because 8 is reported before the save of 9 begins.
        EXPECT_LE(store.GetInt("a"), lastReported + 1);
        // Takes in a save that was committed but not reported, so the next round's bounds start
        // from what the file really holds.
        lastReported = store.GetInt("a");
    }
}

class PrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only variables that are set are remembered, since getenv gives null for the others.
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    void TearDown() override {
        // Removed first, so that it ends up unset again if it was not set before the test;
        // otherwise the loop puts the old value back.
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(PrefsFolderTest, ResolveFolderPrefersFlagThenXdgThenHome) {
    struct Case {
        std::string dataDir, xdg, home, expected;
    };
    // The flag's folder is used as it is, while the other two sources get the game's name added.
    // An empty value counts as not given, and a relative XDG path is passed over in favour of
    // HOME.
    const std::vector<Case> cases = {
        {"/flag/dir", "/xdg", "/home/p", "/flag/dir"},
        {"", "/xdg", "/home/p", "/xdg/game"},
        {"", "", "/home/p", "/home/p/.local/share/game"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDir + "|" + c.xdg + "|" + c.home);
        // An empty string leaves the variable set but empty, so the third row covers an empty
        // XDG_DATA_HOME and not a missing one.
        setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
        setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(PrefsStore::ResolveFolder(c.dataDir, "game"), c.expected);
    }
}

TEST_F(PrefsStoreTest, PrefsGoesThroughTheStoreInUseAndFallsBackToAFreshMemoryStore) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(Folder("prefs")));
    Prefs::Use(&store);
    Prefs::SetInt("a", 4);
    EXPECT_TRUE(Prefs::Save());
    // Reading from the store directly shows that Prefs passes values on and keeps no separate
    // copy.
    EXPECT_EQ(store.GetInt("a"), 4);

    // Switching to the memory store copies nothing over, so `a` is gone from Prefs although
    // `store` still has it.
    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("b", 1);
    EXPECT_EQ(Prefs::GetInt("b"), 1);
    // The memory store has no file behind it, so Save reports failure while the value stays
    // readable.
    EXPECT_FALSE(Prefs::Save());
    // A second null gives another empty store instead of the one holding `b`, so nothing leaks
    // from one use to the next.
    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::HasKey("b"));
}

} // namespace
} // namespace engine
