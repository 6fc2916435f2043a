/*
 * Drives the tally on the win panel through a small stage of real templates and checks the bounty
 * it adds, the labels it writes and the analytics event it sends. Setting up loads a stage and
 * finds its hero and canvas; a test then sets the hero's power and the multiplier, shows the panel
 * and steps fixed frames while the tally counts. The pending bounty, multiplier and castle
 * progress are static values in Macros that outlive a scene, so each test sets the ones its result
 * depends on.
 */
#include "game/stage/TextScore.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/math/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/core/Macros.h"
#include "game/player/Player.h"
#include "game/services/StartAnalytics.h"
#include "game/stage/GameCanvas.h"
#include "tests/game/stage/StageWorld.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

// Both stages use this scene. It has no Manager, so the tests open the panel themselves through
// the canvas, and the hero's textPower is wired to the HUD's label so that the drained power can
// be read back there.
constexpr const char* kScene = R"(
  {"name": "Analytics", "components": [{"type": "StartAnalytics"}]},
  {"name": "Events", "components": [{"type": "GameEvent"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"id": "spawn", "name": "Spawn", "tag": "SpawnPoint", "components": [{"type": "SpawnPoint"}]},
  {"id": "hud", "template": "HUD/GameCanvas"},
  {"id": "world", "template": "HUD/WorldCanvas"},
  {"id": "hero", "template": "Hero", "set": [{"component": "Player", "fields": {"pointSpawn": {"object": "spawn"},
    "textPower": {"object": "hud/Power"}}}]})";

class TextScoreTest : public ::testing::Test {
protected:
    // The scene files must exist before the load, and the empty kingdom fills build index 0 so
    // that StageA is stage 1. The frame after the load lets the components start before a test
    // uses them.
    void SetUp() override {
        stage.Scene("Kingdom.json", "");
        stage.Scene("StageA.json", kScene);
        stage.Scene("StageB.json", kScene);
        ASSERT_TRUE(stage.Load(1)) << engine::Debug::Lines().back().text;
        stage.Frame();
        hero = stage.FindComponent<game::Player>("Hero");
        canvas = stage.FindComponent<game::GameCanvas>("HUD");
        ASSERT_TRUE(hero && canvas);
    }
    // The win panel with its tally, after the frame in which it started.
    game::TextScore& Win(float power, float multiplier) {
        // Power and multiplier go in before the panel shows, because the tally commits its bounty
        // during the frame that follows. The returned reference holds only while that panel lives.
        hero->power = power;
        game::Macros::ScoreMultiplier = multiplier;
        canvas->ShowPanel(true);
        stage.Frame();
        return *stage.FindComponent<game::TextScore>("Score Tally");
    }
    std::string Label(const char* name) const { return stage.FindComponent<engine::Text>(name)->text; }
    // Compares the whole progression text, so an event with another amount is not counted.
    int Sent(const std::string& progression) const {
        int n = 0;
        for (const auto& e : stage.analytics.events()) n += e.progression == progression ? 1 : 0;
        return n;
    }

    stagetest::StageWorld stage;
    // Both point into the running scene, which owns them; after another load they must be looked
    // up again.
    game::Player* hero = nullptr;
    game::GameCanvas* canvas = nullptr;
};

TEST_F(TextScoreTest, TheBountyIsCommittedAtOnceThenCountedUpWhileThePowerDrains) {
    game::Macros::ScoreBounty = 100;
    game::TextScore& tally = Win(123.7f, 2.0f);
    // The fraction goes before the multiplication: 123 x 2 = 246, where 123.7 x 2 would give 247.
    EXPECT_EQ(tally.scorePlayer, 123);
    EXPECT_EQ(tally.StageBounty(), 246);
    EXPECT_EQ(game::Macros::ScoreBounty, 346) << "before any animation";
    EXPECT_EQ(Label("Zone Multiplier"), "x2");
    EXPECT_NEAR(hero->power, 123.0f, 1.0f);

    // Halfway (the first frame's step already ran): the old bounty plus half, the power half.
    stage.Frames(119);
    // Win ran one frame and these are 119 more: 120 frames, or 2 s of a 4 s count. The power
    // drains from the truncated 123, as half of 123.7 would be 61.85, outside the tolerance.
    EXPECT_NEAR(tally.timer, 2.0f, 1e-3f);
    EXPECT_NEAR(tally.scoreCount, 100 + 123, 1);
    EXPECT_NEAR(hero->power, 61.5f, 0.2f);
    EXPECT_EQ(Label("Bounty"), "Bounty: " + std::to_string(tally.scoreCount));
    EXPECT_EQ(Label("Power"), engine::ToFixed(hero->power, 0));
    EXPECT_EQ(Sent("Aquired 246 bounty!"), 0);

    // 245 frames in all, just past the 240 the count takes, so the end values must be exact.
    stage.Frames(125);
    EXPECT_EQ(tally.timer, 0.0f);
    EXPECT_EQ(tally.scoreCount, 346);
    EXPECT_EQ(hero->power, 0.0f);
    EXPECT_EQ(Label("Bounty"), "Bounty: 346");
    EXPECT_EQ(Label("Power"), "0");
    // A further second shows that the finished tally does not send its event again.
    stage.Frames(60);
    EXPECT_EQ(Sent("Aquired 246 bounty!"), 1) << "once, with the stage's bounty only";
    EXPECT_EQ(stage.analytics.events().size(), 1u);
}

TEST_F(TextScoreTest, TheStageBountyIsTruncatedAndShownWithItsMultiplier) {
    const struct {
        float power, multiplier;
        int bounty;
        const char* label;
    } cases[] = {{3, 1.5f, 4, "x1.5"}, {0.9f, 5, 0, "x5"}, {10, 1, 10, "x1"}, {99.99f, 2.5f, 247, "x2.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " x " << c.multiplier);
        game::Macros::ScoreBounty = 1000;
        Win(c.power, c.multiplier);
        EXPECT_EQ(game::Macros::ScoreBounty, 1000 + c.bounty);
        EXPECT_EQ(stage.FindComponent<engine::Text>("Zone Multiplier")->text, c.label);
        // Win finds the tally by name, so the old panel has to go before the next case; the extra
        // frame lets the destruction take effect.
        for (const auto& old : engine::GameObject::FindGameObjectsWithTag("Popup")) engine::Destroy(old);
        stage.Frame();
    }
}

// Power has no upper bound; a plain conversion or sum past the int range is undefined and in
// practice wraps the bounty negative, which the kingdom would then save for good.
TEST_F(TextScoreTest, HugePowerOrAHugePendingBountySaturatesAtTheLargestInt) {
    const struct {
        float power, multiplier;
        int before;
    } cases[] = {{3e9f, 1, 0}, {2e9f, 5, 0}, {1000, 2, kMax - 10}, {std::numeric_limits<float>::infinity(), 2, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " x " << c.multiplier << " over " << c.before);
        game::Macros::ScoreBounty = c.before;
        game::TextScore& tally = Win(c.power, c.multiplier);
        EXPECT_EQ(game::Macros::ScoreBounty, kMax);
        EXPECT_GE(tally.scorePlayer, 0);
        stage.Frames(300);
        EXPECT_EQ(tally.scoreCount, kMax);
        for (const auto& old : engine::GameObject::FindGameObjectsWithTag("Popup")) engine::Destroy(old);
        stage.Frame();
    }
}

// The card's forecast reads the bounty as the tally committed it, whichever started first, and
// follows the progress whenever it changes while the card shows.
TEST_F(TextScoreTest, TheCardsForecastIsOfTheCommittedBountyAndFollowsTheProgress) {
    game::Macros::Tier = 0;
    game::Macros::ScoreFill = 0;
    game::Macros::ScoreBounty = 600;
    // Commits 200 x 2 = 400 on top of the pending 600.
    Win(200, 2);
    ASSERT_EQ(game::Macros::ScoreBounty, 1000);
    EXPECT_EQ(Label("Forecast"), "At the kingdom: +1 tier,\n9 more to the next castle piece");
    stage.Frames(30);
    EXPECT_EQ(Label("Forecast"), "At the kingdom: +1 tier,\n9 more to the next castle piece") << "the count-up leaves it";
    game::Macros::Tier = 9;
    game::Macros::ScoreFill = 13125;
    stage.Frame();
    EXPECT_EQ(Label("Forecast"), "At the kingdom: +1 tier\nand a new castle piece!");
}

TEST_F(TextScoreTest, ALostStageAndAStageWithoutAHeroAddNothing) {
    game::Macros::ScoreBounty = 50;
    hero->power = 80.0f;
    game::Macros::ScoreMultiplier = 3.0f;
    canvas->ShowPanel(false);
    // 300 frames are 5 s, longer than a full count, so a late addition would show too.
    stage.Frames(300);
    EXPECT_EQ(game::Macros::ScoreBounty, 50);
    EXPECT_EQ(stage.Count("Score Tally"), 0);

    engine::Destroy(&hero->gameObject());
    stage.Frame();
    canvas->ShowPanel(true);
    stage.Frames(300);
    EXPECT_EQ(game::Macros::ScoreBounty, 50);
    EXPECT_EQ(stage.Count("Score Tally"), 0) << "the tally removes itself";
    EXPECT_TRUE(stage.analytics.events().empty());
}

TEST_F(TextScoreTest, ASecondWonStageCountsOnFromTheFirstsTotalAndLeavingKeepsTheBounty) {
    Win(100, 2);
    stage.Frames(60);  // left during the count-up
    // The load takes effect in the next frame and replaces the hero and canvas, hence the new
    // lookups below.
    stage.world->LoadSceneAsync(2);
    stage.Frame();
    EXPECT_EQ(game::Macros::ScoreBounty, 200);
    hero = stage.FindComponent<game::Player>("Hero");
    canvas = stage.FindComponent<game::GameCanvas>("HUD");
    stage.Frame();
    game::TextScore& second = Win(10, 1);
    EXPECT_EQ(second.scoreCurrent, 200);
    EXPECT_EQ(second.scoreFinal, 210);
    // One frame of the count adds only 10 / 240 of a point, so the label still shows the first
    // stage's total.
    EXPECT_EQ(stage.FindComponent<engine::Text>("Bounty")->text, "Bounty: 200");
}

} // namespace
