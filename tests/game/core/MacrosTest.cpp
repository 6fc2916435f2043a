/*
 * Checks the tier cost formula and which of the static progress values survive a save and a load.
 * Persistence goes through the one store that Prefs is pointed at, so the fixture resets the
 * statics and opens a store in a temporary folder for each test. A restart is imitated by opening
 * a second store on the same folder, pointing Prefs at it and calling Load.
 */
#include "game/core/Macros.h"

#include <gtest/gtest.h>

#include <climits>

#include "TempDir.h"
#include "engine/core/Debug.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"

using game::Macros;

namespace {

// The statics are process-wide: every test starts from the values at process start.
class MacrosTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        Macros::Difficulty = 1;
        Macros::Tier = 1;
        Macros::Score = 0;
        Macros::ScoreFill = 0;
        Macros::ScoreBounty = 0;
        Macros::ScoreMultiplier = 1.0f;
        Macros::LightStage = -1;
        store_.Open(dir_.path());
        engine::Prefs::Use(&store_);
    }
    void TearDown() override {
        // Prefs was given a pointer to store_, which goes away with the fixture, so it is detached
        // first.
        engine::Prefs::Use(nullptr);
        Macros::Difficulty = 1;
    }
    TempDir dir_;
    engine::PrefsStore store_;
};

TEST_F(MacrosTest, TierCostFollowsTheExponentInSinglePrecision) {
    struct Case {
        int difficulty;
        int tier;
        int cost;
    };
    // The costs fit 1000 times the tier raised to a power that depends on the difficulty: 1 for
    // difficulty 0 (tier 7 gives 7000), 1.15 for 1 (tier 2 gives 2219), 2 for 3 (tier 4 gives
    // 16000). Tier 100000 at difficulty 3 would come to 10^13, hence the cap.
    const Case cases[] = {
        {1, 0, 0},     {1, 1, 1000},  {1, 2, 2219},    {1, 3, 3537}, {1, 10, 14125},
        {0, 0, 0},     {0, 1, 1000},  {0, 7, 7000},    {3, 1, 1000}, {3, 4, 16000},
        {1, -1, 0},                        // a tampered store: no undefined conversion of NaN
        {3, 100000, INT_MAX},              // far past an int: saturates instead of overflowing
    };
    for (const Case& c : cases) {
        Macros::Difficulty = c.difficulty;
        EXPECT_EQ(Macros::GetScoreLevel(c.tier), c.cost) << "difficulty " << c.difficulty << ", tier " << c.tier;
    }
}

TEST_F(MacrosTest, FreshDeviceLoadsZeroesAndTheFirstTierCostsAThousand) {
    EXPECT_EQ(Macros::Tier, 1) << "before the kingdom has loaded anything";
    // The new folder holds no saved tier, so Load replaces the 1 with 0.
    Macros::Load();
    EXPECT_EQ(Macros::Tier, 0);
    EXPECT_EQ(Macros::Score, 0);
    EXPECT_EQ(Macros::ScoreFill, 0);
    EXPECT_EQ(Macros::GetScoreLevel(Macros::Tier + 1), 1000);
}

TEST_F(MacrosTest, SaveAndLoadRoundTripThroughTheDiskAndLeaveTheRestAlone) {
    Macros::Tier = 12;
    Macros::Score = 123456;
    Macros::ScoreFill = 789;
    Macros::ScoreBounty = 55;
    Macros::ScoreMultiplier = 2.5f;
    Macros::LightStage = 3;
    ASSERT_TRUE(Macros::Save());

    // A new process: the same folder opened by a new store.
    engine::PrefsStore reopened;
    reopened.Open(dir_.path());
    engine::Prefs::Use(&reopened);
    // A value that was never saved, so the checks below can only pass if Load really read the
    // store.
    Macros::Tier = Macros::Score = Macros::ScoreFill = -7;
    Macros::Load();
    EXPECT_EQ(Macros::Tier, 12);
    EXPECT_EQ(Macros::Score, 123456);
    EXPECT_EQ(Macros::ScoreFill, 789);
    EXPECT_EQ(reopened.GetInt("Tier"), 12);
    EXPECT_EQ(Macros::ScoreBounty, 55);
    EXPECT_EQ(Macros::ScoreMultiplier, 2.5f);
    EXPECT_EQ(Macros::LightStage, 3);
    EXPECT_FALSE(reopened.HasKey("ScoreBounty"));
    // The reopened store is a local, so Prefs must stop pointing at it before the test returns.
    engine::Prefs::Use(&store_);
}

TEST_F(MacrosTest, BountyNotYetEvaluatedIsLostWithTheProcess) {
    Macros::Tier = 4;
    Macros::Score = 900;
    Macros::ScoreFill = 100;
    ASSERT_TRUE(Macros::Save());
    Macros::ScoreBounty = 5000;  // won after the last save, never evaluated

    engine::PrefsStore nextRun;
    nextRun.Open(dir_.path());
    engine::Prefs::Use(&nextRun);
    Macros::ScoreBounty = 0;  // a new process starts from its defaults
    Macros::Load();
    EXPECT_EQ(Macros::Score, 900);
    EXPECT_EQ(Macros::ScoreFill, 100);
    EXPECT_EQ(Macros::Tier, 4);
    EXPECT_EQ(Macros::ScoreBounty, 0);
    engine::Prefs::Use(&store_);
}

} // namespace
