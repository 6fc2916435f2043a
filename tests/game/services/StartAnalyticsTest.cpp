/*
 * Loads small scenes with and without an analytics starter and follows progression events from the
 * static report calls to the queue file. A loaded scene gets one frame before anything is
 * reported. The tests then compare the service's own event list, the lines in its file and the
 * debug log, including when there is no starter or the file cannot be written.
 */
#include "game/services/StartAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/game/stage/StageWorld.h"

namespace {

constexpr const char* kStarter = R"({"name": "Analytics", "components": [{"type": "StartAnalytics"}]})";

// Each line must be a whole JSON value, or the parse throws and the test fails. A file that cannot
// be opened gives an empty list.
std::vector<nlohmann::json> QueuedLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class StartAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order gives the scene indices: 0 and 1 carry a starter, 2 has none.
        stage.Scene("Kingdom.json", kStarter);
        stage.Scene("StageA.json", kStarter);
        stage.Scene("StageB.json", "");
    }
    stagetest::StageWorld stage;
};

TEST_F(StartAnalyticsTest, LaterLoadsKeepTheFirstStarterAndStartTheServiceOnce) {
    ASSERT_TRUE(stage.Load(0));
    stage.Frame();
    game::StartAnalytics* first = game::StartAnalytics::instance.Get();
    ASSERT_NE(first, nullptr);
    // Scenes 1 and 0 each bring another starter and 2 brings none, so the first must outlive both
    // a rival and a scene without one.
    for (int scene : {1, 0, 2}) {
        stage.world->LoadSceneAsync(scene);
        stage.Frames(2);
        EXPECT_EQ(game::StartAnalytics::instance.Get(), first);
        EXPECT_EQ(stage.Count("Analytics"), 1);
    }
    EXPECT_EQ(stage.analytics.initializations(), 1);
}

TEST_F(StartAnalyticsTest, ProgressionEventsAreQueuedCompleteWithTheirTimeAndLogged) {
    ASSERT_TRUE(stage.Load(0));
    stage.Frame();
    game::StartAnalytics::ReportLevelUp(5);
    game::StartAnalytics::ReportScoring(246.0f);
    game::StartAnalytics::ReportScoring(12.5f);
    // Whole amounts lose their decimals (246.0 reads 246), while 12.5 keeps its fraction.
    const std::vector<std::string> sent = {"Reached 5 Level!", "Aquired 246 bounty!", "Aquired 12.5 bounty!"};
    const auto lines = QueuedLines(stage.analytics.path());
    ASSERT_EQ(lines.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(lines[i]["progression"], sent[i]);
        EXPECT_EQ(lines[i]["status"], "complete");
        EXPECT_EQ(lines[i]["event"], "progression");
        // The time differs on every run, so only its UTC suffix is checked.
        EXPECT_TRUE(lines[i]["time"].get<std::string>().ends_with("Z")) << lines[i];
        EXPECT_TRUE(engine::Debug::Contains(sent[i]));
        EXPECT_TRUE(stage.analytics.events()[i].queued);
    }
}

// Callers reach the starter without asking whether there is one: a stage opened on its own
// (--scene 1, --scene-file, a test) has none.
TEST_F(StartAnalyticsTest, WithoutAStarterTheEventIsLoggedAsNotSentAndPlayGoesOn) {
    ASSERT_TRUE(stage.Load(2));
    stage.Frame();
    game::StartAnalytics::ReportScoring(246.0f);
    EXPECT_TRUE(engine::Debug::Contains("'Aquired 246 bounty!' is not sent"));
    EXPECT_TRUE(stage.analytics.events().empty());
}

TEST_F(StartAnalyticsTest, AQueueThatCannotBeWrittenIsLoggedAndTheEventKeptForTheRun) {
    // Made before the load, so the very first attempt to write already fails.
    std::filesystem::create_directories(stage.analytics.path());  // a folder where the file should be
    ASSERT_TRUE(stage.Load(0));
    stage.Frame();
    game::StartAnalytics::ReportLevelUp(2);
    stage.Frame();
    EXPECT_TRUE(engine::Debug::Contains("'Reached 2 Level!' could not be queued"));
    ASSERT_EQ(stage.analytics.events().size(), 1u);
    EXPECT_FALSE(stage.analytics.events()[0].queued);
}

} // namespace
