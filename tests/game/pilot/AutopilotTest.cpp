/*
 * Checks the pilot at two levels: its steering arithmetic through direct calls, and its play by
 * running the whole game headless and reading the JSON report each run leaves. The runs share
 * nothing but what a test hands them, as each gets its own data folder. A run's exit status is
 * checked before its report is read.
 */
#include "game/pilot/Autopilot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "GameProcess.h"
#include "TempDir.h"

namespace {

TEST(AutopilotTest, HeadsForAPointAndDragsAShareOfTheErrorAtMost) {
    // Headings start at +z and grow towards +x, from 0 up to 360, so -x is 270 and not -90. Height
    // does not count: (0, 3, -5) is still 180.
    struct Heading {
        engine::Vector3 to;
        float degrees;
    } headings[] = {{{0, 0, 5}, 0}, {{5, 0, 0}, 90}, {{0, 3, -5}, 180}, {{-5, 0, 0}, 270}, {{1, 0, 1}, 45}};
    for (const auto& h : headings) EXPECT_NEAR(game::Autopilot::HeadingTo({0, 0, 0}, h.to), h.degrees, 1e-4f) << h.degrees;
    EXPECT_NEAR(game::Autopilot::HeadingTo({10, 0, 10}, {10, 0, 20}), 0.0f, 1e-4f) << "from where the hero stands";

    // 0.2 degrees per reference pixel: 10 degrees is 50 reference pixels.
    EXPECT_NEAR(game::Autopilot::DragFor(10.0f, 0.2f), 0.35f * 50.0f, 1e-3f);
    EXPECT_NEAR(game::Autopilot::DragFor(-10.0f, 0.2f), -0.35f * 50.0f, 1e-3f);
    // 170 degrees would be 850 reference pixels and a 0.35 share of that 297.5, so the limit of 60
    // applies.
    EXPECT_EQ(game::Autopilot::DragFor(170.0f, 0.2f), 60.0f) << "a big turn a step at a time";
    EXPECT_EQ(game::Autopilot::DragFor(10.0f, 0.0f), 0.0f) << "a camera that does not turn is not dragged";
}

// The game itself, headless.
GameRun Play(const std::string& args, const std::string& report) { return RunGame("--headless " + args, report); }

TEST(AutopilotRunTest, FromTheKingdomThePilotWinsStageOneForEverySeed) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A new folder for each seed, so no run starts with the score or tiers of another.
        TempDir dir;
        const GameRun r = RunPilot(0, 120, seed, dir.path());
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_FALSE(r.report.is_discarded()) << r.out;
        EXPECT_GE(r.report["stages_won"].get<int>(), 1) << r.report.dump(1);
        // Won, the bounty waits for the kingdom, which the pilot goes back to after the next load.
        EXPECT_GT(r.report["macros"]["ScoreBounty"].get<int>() + r.report["macros"]["Score"].get<int>(), 0);
        EXPECT_GE(r.report["hub"]["OnPlayerStart"].get<int>(), 1);
        EXPECT_EQ(r.report["deaths"], 0) << "stage 1 cannot be lost by a player who only steers";
        EXPECT_FALSE(r.report["analytics"].empty()) << "the bounty was reported";
    }
}

TEST(AutopilotRunTest, ARecordedRunReplaysToTheSameReport) {
    TempDir dir;
    const std::string touches = dir.path() + "/touches.txt";
    // Recording and replay use separate stores, a and b; on a shared one the replay would start
    // from the progress already made and the touches would no longer fit.
    const GameRun recorded = Play("--scene 0 --autopilot --seconds 50 --seed 9 --record " + touches + " --data-dir " + dir.path() + "/a",
                              dir.path() + "/a.json");
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    const GameRun replayed = Play("--scene 0 --input " + touches + " --seconds 50 --seed 9 --data-dir " + dir.path() + "/b", dir.path() + "/b.json");
    ASSERT_EQ(replayed.status, 0) << replayed.out;
    nlohmann::json a = recorded.report, b = replayed.report;
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
    // Real elapsed time differs between any two runs, so it is left out of the comparison.
    for (auto* report : {&a, &b}) report->erase("wall_seconds");
    EXPECT_GT(a["hub"]["OnPlayerStart"].get<int>(), 0) << "the recording holds a run, not an idle kingdom";
    // Log lines may name the data folder, which is the only other difference.
    std::string first = a.dump(1), second = b.dump(1);
    // Each pass turns one "/a" path into "/b", which no longer matches, so the loop ends; the 2
    // covers the slash and the letter.
    for (std::size_t at; (at = first.find(dir.path() + "/a")) != std::string::npos;) first.replace(at, dir.path().size() + 2, dir.path() + "/b");
    EXPECT_EQ(first, second);
}

} // namespace
