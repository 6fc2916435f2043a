#include "game/core/Macros.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"

using game::Macros;

namespace {

// One run of the game on the test's data folder: its world (a fresh game) and its store.
struct GameRun {
    explicit GameRun(const std::string& folder) {
        store.Open(folder);
        engine::Prefs::Use(&store);
    }
    ~GameRun() { engine::Prefs::Use(nullptr); }
    engine::PrefsStore store;
    engine::World world;
};

class MacrosTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetConsole(false); }
    // Ends the run under way, if any, and starts the next one on the same folder.
    GameRun& NextRun() {
        run_.reset();
        run_ = std::make_unique<GameRun>(dir_.path());
        return *run_;
    }
    TempDir dir_;
    std::unique_ptr<GameRun> run_;
};

TEST_F(MacrosTest, TierCostFollowsTheExponentInSinglePrecision) {
    struct Case {
        int difficulty;
        int tier;
        int cost;
    };
    const Case cases[] = {
        {1, 0, 0},     {1, 1, 1000},  {1, 2, 2219},    {1, 3, 3537}, {1, 10, 14125},
        {0, 0, 0},     {0, 1, 1000},  {0, 7, 7000},    {3, 1, 1000}, {3, 4, 16000},
        {1, -1, 0},                        // a tampered store: no undefined conversion of NaN
        {3, 100000, INT_MAX},              // far past an int: saturates instead of overflowing
    };
    NextRun();
    for (const Case& c : cases) {
        Macros::Difficulty = c.difficulty;
        EXPECT_EQ(Macros::GetScoreLevel(c.tier), c.cost) << "difficulty " << c.difficulty << ", tier " << c.tier;
    }
}

// The tier rule the kingdom's count, the win card's forecast and the castle share: a tier is
// reached when the fill reaches its cost (at or above), the excess goes on toward the next, and
// every ten tiers make a band (a castle piece and a title).
TEST_F(MacrosTest, ABountyBuysTiersOneAtATimeAndEveryTenMakeABand) {
    NextRun();
    struct Case {
        int tier;
        long long fill, bounty;
        int reached, tiers;
        long long left;
    };
    const Case cases[] = {
        {0, 0, 999, 0, 0, 999},
        {0, 0, 1000, 1, 1, 0},       // exactly the cost
        {0, 0, 3300, 2, 2, 81},      // 1000 + 2219, and 81 toward the third
        {0, 500, 2719, 2, 2, 0},     // the fill counts with the bounty
        {0, -50, 1000, 1, 1, 0},     // an edited store's negative fill counts as none
        {4, 100, -20, 4, 0, 100},    // so does a negative bounty
        {9, 0, 14125, 10, 1, 0},     // into the second band
        {-1, 0, 5000, -1, 0, 5000},  // past a tier below 0 nothing is for sale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier) + ", fill " + std::to_string(c.fill) + ", bounty " + std::to_string(c.bounty));
        const Macros::Reached r = Macros::TiersBought(c.tier, c.fill, c.bounty);
        EXPECT_EQ(r.tier, c.reached);
        EXPECT_EQ(r.tiers, c.tiers);
        EXPECT_EQ(r.fill, c.left);
    }
    EXPECT_EQ(Macros::TiersBought(0, 0, 1LL << 40).tiers, Macros::MostTiers) << "a bound, not a hang";

    struct BandCase {
        int tier, band;
    } bands[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {25, 2}, {130, 13}, {5000, 500}, {-3, 0}};
    for (const BandCase& b : bands) EXPECT_EQ(Macros::Band(b.tier), b.band) << "tier " << b.tier;
}

TEST_F(MacrosTest, FreshDeviceLoadsZeroesAndTheFirstTierCostsAThousand) {
    NextRun();
    EXPECT_EQ(Macros::Tier, 1) << "before the kingdom has loaded anything";
    EXPECT_EQ(Macros::ScoreBounty, 0);
    Macros::Load();
    EXPECT_EQ(Macros::Tier, 0);
    EXPECT_EQ(Macros::Score, 0);
    EXPECT_EQ(Macros::ScoreFill, 0);
    EXPECT_EQ(Macros::GetScoreLevel(Macros::Tier + 1), 1000);
}

TEST_F(MacrosTest, SaveAndLoadRoundTripThroughTheDiskAndLeaveTheRestAlone) {
    NextRun();
    Macros::Tier = 12;
    Macros::Score = 123456;
    Macros::ScoreFill = 789;
    Macros::ScoreBounty = 55;
    Macros::ScoreMultiplier = 2.5f;
    Macros::LightStage = 3;
    ASSERT_TRUE(Macros::Save());
    EXPECT_FALSE(run_->store.HasKey(Macros::kScoreBountyKey)) << "Save writes the three keys only";
    Macros::Tier = Macros::Score = Macros::ScoreFill = -7;
    Macros::Load();
    EXPECT_EQ(Macros::Tier, 12);
    EXPECT_EQ(Macros::Score, 123456);
    EXPECT_EQ(Macros::ScoreFill, 789);
    EXPECT_EQ(Macros::ScoreBounty, 55);
    EXPECT_EQ(Macros::ScoreMultiplier, 2.5f);
    EXPECT_EQ(Macros::LightStage, 3);

    NextRun();
    Macros::Load();
    EXPECT_EQ(Macros::Tier, 12);
    EXPECT_EQ(Macros::Score, 123456);
    EXPECT_EQ(Macros::ScoreFill, 789);
    EXPECT_EQ(Macros::ScoreBounty, 0) << "never saved: a new game has none pending";
    EXPECT_EQ(Macros::ScoreMultiplier, 1.0f);
    EXPECT_EQ(Macros::LightStage, -1);
}

// Bounty won in stages waits in the store until a kingdom visit takes it, however the game ends
// in between; the visit's save takes it in the same transaction as the total it went into.
TEST_F(MacrosTest, PendingBountyOutlivesTheGameUntilAVisitTakesIt) {
    NextRun();
    Macros::Tier = 4;
    Macros::Score = 900;
    Macros::ScoreFill = 100;
    ASSERT_TRUE(Macros::Save());
    Macros::ScoreBounty = 5000;
    ASSERT_TRUE(Macros::SaveBounty());

    NextRun();
    EXPECT_EQ(Macros::ScoreBounty, 5000) << "a new game starts from the saved pending bounty";
    Macros::Load();
    EXPECT_EQ(Macros::Tier, 4);
    Macros::Score = Macros::Score + Macros::ScoreBounty;
    Macros::ScoreBounty = 0;
    ASSERT_TRUE(Macros::SaveVisit(5, 321));
    EXPECT_EQ(run_->store.saves(), 1) << "one transaction";

    NextRun();
    EXPECT_EQ(Macros::ScoreBounty, 0);
    Macros::Load();
    EXPECT_EQ(Macros::Score, 5900);
    EXPECT_EQ(Macros::Tier, 5);
    EXPECT_EQ(Macros::ScoreFill, 321);

    run_->store.SetInt(Macros::kScoreBountyKey, -40);  // an edited store
    ASSERT_TRUE(run_->store.Save());
    NextRun();
    EXPECT_EQ(Macros::ScoreBounty, 0);
}

} // namespace
