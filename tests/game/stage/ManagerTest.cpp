#include "game/stage/Manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/core/Macros.h"
#include "game/core/RunStats.h"
#include "game/player/Player.h"
#include "game/stage/GameStart.h"
#include "tests/game/stage/StageWorld.h"

namespace {

// A stage as stage 1 sets it out: the hero on its spawn point over a floor, the manager, the HUD
// and world canvas, and two objects of which only the one tagged "Popup" goes at a respawn.
std::string StageScene(const std::string& extra = "") {
    // The raw string opens with a comma because kAudio ends without one; `extra` has to bring its
    // own leading comma for the same reason.
    return std::string(stagetest::kAudio) + R"(,
  {"name": "Events", "components": [{"type": "GameEvent"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"id": "spawn", "name": "Spawn", "tag": "SpawnPoint", "components": [{"type": "SpawnPoint"}]},
  {"id": "manager", "name": "Manager", "components": [{"type": "Manager", "theLight": {"template": "HUD/PopupText"},
    "SFX": ["finish", "death"], "thePlayer": {"object": "hero"}, "mycanvas": {"object": "hud"}}]},
  {"id": "hud", "template": "HUD/GameCanvas"},
  {"id": "world", "template": "HUD/WorldCanvas"},
  {"id": "hero", "template": "Hero", "set": [{"component": "Player", "fields": {"myManager": {"object": "manager"},
    "pointSpawn": {"object": "spawn"}, "healthBar": {"object": "hud/Health"}, "textPower": {"object": "hud/Power"},
    "textMulti": {"object": "hud/Multiplier"}}}]},
  {"name": "Pop", "tag": "Popup"},
  {"name": "Keeper"})" + extra;
}

// Frames until a countdown of `seconds` loaded now runs out at the fixed frame time.
int FramesFor(float seconds) {
    int frames = 0;
    // Subtracting in float step by step lets rounding build up as it does in a countdown that
    // loses one frame time per frame; seconds * 60 could be a frame off.
    for (float t = seconds; t > 0.0f; t -= 1.0f / 60.0f) ++frames;
    return frames;
}

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::Macros::ScoreMultiplier = 2.0f;
        stage.Scene("Kingdom.json", "");
        stage.Scene("StageA.json", StageScene());
        stage.Scene("StageB.json", StageScene());
    }
    void Start(int index) {
        ASSERT_TRUE(stage.Load(index)) << engine::Debug::Lines().back().text;
        stage.Frame();
        manager = stage.FindComponent<game::Manager>("Manager");
        hero = stage.FindComponent<game::Player>("Hero");
        ASSERT_TRUE(manager && hero);
    }
    bool Shown(const std::string& name) const { return stage.Shown(name); }
    int Plays(const std::string& clip) const { return stage.Played(clip); }
    bool Played(const std::string& clip) const { return Plays(clip) > 0; }

    stagetest::StageWorld stage;
    game::Manager* manager = nullptr;
    game::Player* hero = nullptr;
};

TEST_F(ManagerTest, ADeathShowsTheLosePanelAndRespawnsTheHeroASecondLaterWithoutPopups) {
    Start(1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    hero->power = 40.0f;
    hero->Hurt(100.0f, {});
    EXPECT_TRUE(manager->died);
    EXPECT_TRUE(Shown("Defeat"));
    EXPECT_TRUE(Shown("Respawn")) << "the card says the hero comes back";
    EXPECT_FALSE(Shown("Victory"));
    EXPECT_FALSE(Shown("Next Stage"));
    EXPECT_TRUE(Played("death"));
    stage.Frame();
    EXPECT_EQ(stage.Count("Score Tally"), 0) << "a lost stage has no tally";
    EXPECT_EQ(game::Macros::ScoreBounty, 0);

    const int frames = FramesFor(manager->timerSceneReloadSet);
    stage.Frames(frames - 2);
    EXPECT_LE(hero->health, 0.0f) << "not yet";
    EXPECT_TRUE(Shown("End Panel"));
    stage.Frame();
    EXPECT_FALSE(manager->died);
    EXPECT_EQ(hero->health, hero->healthMax);
    EXPECT_EQ(hero->power, 0.0f);
    stage.Frame();  // destruction takes effect at the end of that frame
    EXPECT_EQ(stage.Count("End Panel"), 0);
    EXPECT_EQ(stage.Count("Pop"), 0);
    EXPECT_EQ(stage.Count("Keeper"), 1);
    EXPECT_TRUE(Shown("Back Button")) << "the respawned hero can go back again";
    EXPECT_EQ(stage.world->ActiveSceneIndex(), 1);
}

TEST_F(ManagerTest, AWinShowsTheWinPanelAndLoadsTheNextStageTenSecondsLaterWrappingToTheFirst) {
    const struct {
        int from, to;
    } cases[] = {{1, 2}, {2, 1}};  // from the last stage back to the first, never to the kingdom
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Start(c.from);
        stage.device().ClearPlayed();
        manager->Finish();
        manager->Finish();
        EXPECT_TRUE(manager->finished);
        EXPECT_TRUE(hero->Finished);
        EXPECT_TRUE(Shown("Victory"));
        EXPECT_TRUE(Shown("Next Stage"));
        EXPECT_FALSE(Shown("Defeat"));
        EXPECT_FALSE(Shown("Respawn"));
        EXPECT_EQ(stage.Count("End Panel"), 1) << "a second Finish does nothing";
        EXPECT_EQ(Plays("finish"), 1) << "the win sounds, once";
        const int frames = FramesFor(manager->timerSceneNextSet);
        stage.Frames(frames);
        EXPECT_EQ(stage.world->ActiveSceneIndex(), c.from) << "the load takes effect at the next frame";
        stage.Frame();
        EXPECT_EQ(stage.world->ActiveSceneIndex(), c.to);
    }
}

// A turret's bullet or a damaging volume may still reach the hero on the bullseye: the won stage
// must not turn into a death (the lose panel, the death sound, a respawn at the start).
TEST_F(ManagerTest, AHeroThatHasWonCannotBeHurtAndTheNextStageLoads) {
    Start(1);
    manager->Finish();
    stage.Frames(30);
    stage.device().ClearPlayed();
    hero->Hurt(1.0f, {0, 0, -40});
    hero->Hurt(100.0f, {});
    EXPECT_EQ(hero->health, hero->healthMax);
    EXPECT_FLOAT_EQ(hero->myVelocity.z, 0.0f) << "not thrown either";
    EXPECT_FALSE(manager->died);
    EXPECT_FALSE(Shown("Defeat"));
    EXPECT_EQ(stage.device().played().size(), 0u) << "neither hurt nor death sounds";
    stage.Frames(FramesFor(10.0f) - 30 + 1);
    EXPECT_EQ(stage.world->ActiveSceneIndex(), 2);
}

// A hero killed in mid-air flies on: its body reaching the finish must not win the stage.
TEST_F(ManagerTest, ADeadHeroCannotWinButTheRespawnedOneCan) {
    Start(1);
    hero->power = 500.0f;
    hero->Hurt(100.0f, {});
    manager->Finish();
    EXPECT_FALSE(manager->finished);
    EXPECT_FALSE(Shown("Victory"));
    // One frame more than the reload countdown, so the respawn is over before Finish is tried
    // again.
    stage.Frames(FramesFor(1.0f) + 1);
    manager->Finish();
    EXPECT_TRUE(manager->finished);
    EXPECT_TRUE(Shown("Victory"));
}

// The run report's visit keeps what the hero brought to the finish and what the tally adds; a
// power past the int range must not wrap that bounty negative.
TEST_F(ManagerTest, AWinRecordsThePowerAndTheStageBountyOfTheVisit) {
    const struct {
        float power;
        int bounty;
    } cases[] = {{123.7f, 246}, {3e9f, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        Start(1);
        hero->power = c.power;
        manager->Finish();
        const game::RunStats::Visit* visit = game::RunStats::Current();
        ASSERT_TRUE(visit);
        EXPECT_TRUE(visit->won);
        EXPECT_EQ(visit->power, c.power);
        EXPECT_EQ(visit->bounty, c.bounty);
    }
}

TEST_F(ManagerTest, OneEventSystemIsLeftOfThree) {
    // Replaces the file written in SetUp; the two added here join the one already in StageScene,
    // which makes three.
    stage.Scene("StageA.json", StageScene(R"(, {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]})"));
    ASSERT_TRUE(stage.Load(1));
    EXPECT_EQ(stage.Count("EventSystem"), 3);
    stage.Frame();
    EXPECT_EQ(stage.Count("EventSystem"), 1);
}

// The lit stage holds the rune from its start, once however often its scene asks too; the others
// hold none. Collecting it moves the lit stage, so the next stage to open as the lit one shows it.
TEST_F(ManagerTest, TheLightRuneIsPlacedOnlyInTheLitStageWhichIsChosenOnce) {
    const struct {
        int lit, scene;
        bool placed;
    } cases[] = {{1, 1, true}, {2, 1, false}, {1, 2, false}, {2, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lit " << c.lit << ", in " << c.scene);
        game::Macros::LightStage = c.lit;
        Start(c.scene);
        const int runes = stage.Count("Popup Text");  // the test's stand-in for the rune
        EXPECT_EQ(runes, c.placed ? 1 : 0);
        stage.Find("Manager")->CallOperation("LightenStage");
        EXPECT_EQ(stage.Count("Popup Text"), runes);
        EXPECT_EQ(game::Macros::LightStage, c.lit);
    }
    for (int seed = 0; seed < 20; ++seed) {
        game::Macros::LightStage = -1;
        stage.Find("Manager")->CallOperation("LightenStage");
        EXPECT_GE(game::Macros::LightStage, 1);
        EXPECT_LT(game::Macros::LightStage, 3) << "never the kingdom, never past the last stage";
    }
}

TEST_F(ManagerTest, GameStartAsksForTheFirstStageUntilItComes) {
    stage.Scene("Kingdom.json", R"({"name": "Start", "components": [{"type": "GameStart"}]})");
    ASSERT_TRUE(stage.Load(0));
    stage.Frame();
    // The first frame lets GameStart ask for the stage, the second lets the load take effect.
    stage.Frame();
    EXPECT_EQ(stage.world->ActiveSceneIndex(), 1);
}

} // namespace
