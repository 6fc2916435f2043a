/*
 * Sends numbered progression events and compares what stays in memory with what reaches the file,
 * which holds one JSON object per line. The fixture can make writing fail and work again, to show
 * which events wait, in what order they are written later and which are lost. The last test ties
 * the events to a store's saves instead, and flushes the store before it looks at the file.
 */
#include "engine/app/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Debug.h"
#include "engine/storage/PrefsStore.h"

namespace {

using engine::LocalAnalytics;

// A missing file gives an empty list; a line that is not JSON throws and fails the test.
std::vector<std::string> QueuedProgressions(const std::string& path) {
    std::vector<std::string> sent;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) sent.push_back(nlohmann::json::parse(line)["progression"]);
    return sent;
}

std::string Name(int i) { return std::string("e") + std::to_string(i); }

// The end is left out: 2 to 5 sends e2, e3 and e4. Results are ignored, so it also serves while
// the file is blocked.
void Send(LocalAnalytics& analytics, int from, int to) {
    for (int i = from; i < to; ++i) analytics.NewProgressionEvent(engine::ProgressionStatus::Complete, Name(i));
}

std::vector<std::string> Names(int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i < to; ++i) names.push_back(Name(i));
    return names;
}

class LocalAnalyticsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::Debug::SetConsole(false); }
    static constexpr int kKept = 8;
    // A folder where the file should be: every write fails until the file is put back.
    void Block() const {
        // A test may block before anything was sent, and renaming a missing file would throw.
        if (std::filesystem::exists(analytics.path())) std::filesystem::rename(analytics.path(), aside());
        std::filesystem::create_directories(analytics.path());
    }
    void Unblock() const {
        // The folder has to go first, as a file cannot be renamed onto a folder.
        std::filesystem::remove(analytics.path());
        if (std::filesystem::exists(aside())) std::filesystem::rename(aside(), analytics.path());
    }
    std::string aside() const { return dir.path() + "/aside.jsonl"; }

    // Declared before analytics, which takes its path when constructed and is destroyed first.
    TempDir dir;
    LocalAnalytics analytics{dir.path(), kKept};
};

TEST_F(LocalAnalyticsTest, ALongRunKeepsOnlyTheNewestEventsAndTheFileKeepsThemAll) {
    // 18 events with room for 8: e0 to e9 leave memory, so e10 is at the front.
    const int sent = kKept + 10;
    Send(analytics, 0, sent);
    ASSERT_EQ(analytics.events().size(), std::size_t{kKept});
    EXPECT_EQ(analytics.earlier(), 10u);
    EXPECT_EQ(analytics.lost(), 0u);
    EXPECT_EQ(analytics.events().front().progression, "e10");
    EXPECT_EQ(QueuedProgressions(analytics.path()), Names(0, sent));
}

TEST_F(LocalAnalyticsTest, EventsThatCouldNotBeWrittenGoFirstOnceTheFileCanBe) {
    Send(analytics, 0, 2);
    Block();
    Send(analytics, 2, 5);
    EXPECT_FALSE(analytics.events()[3].queued);
    Unblock();
    EXPECT_TRUE(analytics.NewProgressionEvent(engine::ProgressionStatus::Start, "e5"));
    EXPECT_EQ(QueuedProgressions(analytics.path()), Names(0, 6)) << "in the order they were sent";
    for (const auto& e : analytics.events()) EXPECT_TRUE(e.queued) << e.progression;
}

TEST_F(LocalAnalyticsTest, WaitingEventsPushedOutOfMemoryAreCountedAsLost) {
    Block();
    engine::Debug::Clear();
    const int sent = kKept + 3;
    // Of e0 to e10 the last 8 stay, so e0, e1 and e2 are lost unwritten.
    Send(analytics, 0, sent);
    EXPECT_EQ(analytics.events().size(), std::size_t{kKept});
    EXPECT_EQ(analytics.lost(), 3u);
    EXPECT_TRUE(engine::Debug::Contains("'e2' never reached the file and is dropped (3 so far)"));
    Unblock();
    // The file ends with nine events, e3 to e11, one more than memory keeps, so e3 must be written
    // before e11 pushes it out.
    Send(analytics, sent, sent + 1);
    EXPECT_EQ(QueuedProgressions(analytics.path()), Names(3, sent + 1)) << "what was kept goes to the file";
}

// A milestone never reaches the file ahead of the save that holds it: it waits until the store
// has acknowledged every save asked for before it, then goes on the store's writer.
TEST_F(LocalAnalyticsTest, WithAStoreAnEventWaitsForTheSavesAskedForBeforeIt) {
    TempDir saves;
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(saves.path()));
    store.SetSaveInBackground(true);
    LocalAnalytics followed(dir.path(), kKept, &store);
    const std::string journal = saves.path() + "/progress.db-journal";

    std::filesystem::create_directories(journal);  // the store's writes fail
    store.SetInt("Tier", 1);
    store.Save();
    EXPECT_TRUE(followed.NewProgressionEvent(engine::ProgressionStatus::Complete, "e0")) << "taken";
    // Saving runs in the background; without this wait the checks could run before the save was
    // tried.
    store.Flush();
    EXPECT_TRUE(QueuedProgressions(followed.path()).empty()) << "its save never reached the disk";
    EXPECT_FALSE(followed.events()[0].queued);

    std::filesystem::remove(journal);
    store.Save();
    store.Flush();
    EXPECT_EQ(QueuedProgressions(followed.path()), Names(0, 1));
    EXPECT_TRUE(followed.events()[0].queued);
    followed.NewProgressionEvent(engine::ProgressionStatus::Complete, "e1");
    store.Flush();
    EXPECT_EQ(QueuedProgressions(followed.path()), Names(0, 2)) << "nothing to wait for: it goes at once";
}

} // namespace
