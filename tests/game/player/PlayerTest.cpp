/*
 * Drives the hero template through direct calls, scripted touches and trigger callbacks, and
 * checks its spawning, steering, power, timers, hits and teleports. Each test starts with Load,
 * which runs one frame, so the hero has already spawned once and OnPlayerOn has been counted once.
 * Where a test makes several calls with no frame between them, it sees the effect of the calls
 * alone, before movement or timers run. Tests of timers count 60 frames to the second. Nothing in
 * this stage respawns a dead hero, so a test that needs it alive again calls Spawn.
 */
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "engine/camera/FollowCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"
#include "game/player/Sword.h"
#include "game/player/Wand.h"

namespace herotest {
namespace {

TEST_F(HeroTest, SpawnsStandingAtItsPointFacingItsHeadingAndRaisesOnPlayerOnOnce) {
    Load(Box("Floor", "[0, -0.5, 20]", "[10, 1, 60]"), 90.0f);
    // Whatever the load logged above Info fails the test, with its text as the message.
    for (const auto& line : engine::Debug::Lines())
        EXPECT_EQ(line.level, engine::Debug::Level::Info) << line.text;  // every track, event and reference of the template bound
    EXPECT_EQ(events->on, 1);
    EXPECT_EQ(hero->health, hero->healthMax);
    // The spawn point's yaw becomes the camera's pan, and the hero runs the way the camera looks;
    // that is why the run below goes along +x.
    EXPECT_FLOAT_EQ(game->FindComponent<engine::FollowCamera>("FollowCamera")->panAxis.value, 90.0f);
    EXPECT_FLOAT_EQ(hero->radiusCheck, 0.3f) << "taken from the feet's scale";
    Frames(30);
    EXPECT_TRUE(hero->grounded);
    EXPECT_FALSE(hero->Moving);
    EXPECT_LT(hero->transform().position().magnitude(), 0.1f) << "it waits for the first touch";
    Tap();
    EXPECT_EQ(events->start, 1);
    Frames(30);
    EXPECT_GT(hero->transform().position().x, 1.0f) << "it runs the way the camera looks (yaw 90: +x)";
    Tap();
    EXPECT_EQ(events->start, 1) << "only the first touch after a spawn starts the run";
}

// A thumb's swerve of a tenth of the screen's width turns the hero as far on a small window as
// on a large phone, and the stages' pan keeps the hero within 45 degrees of the course's way
// however far it is dragged; a heading to one side of the way comes in by its nearest turn.
TEST_F(HeroTest, ADragTurnsByItsShareOfTheScreenAndThePanKeepsToTheCourse) {
    // The last argument keeps the template's own pan range; without it Load opens the pan to the
    // full circle and nothing would stop at 45.
    Load(Box("Floor", "[0, -0.5, 20]", "[10, 1, 60]"), 350.0f, true);
    auto& pan = game->FindComponent<engine::FollowCamera>("FollowCamera")->panAxis;
    EXPECT_NEAR(pan.Value(), -10.0f, 1e-3f) << "350 is 10 to the left of the way, not clamped to 45";
    auto& input = *engine::InputSystem::Of(*game->world);
    const auto finger = engine::InputSystem::ScriptSource(0);
    struct Screen {
        int width, height;
    } screens[] = {{540, 960}, {1080, 2340}};
    for (const Screen& s : screens) {
        engine::Screen::SetSize(s.width, s.height);
        // The round before left the pan at its limit of 45, so each screen starts again from the
        // middle.
        pan.Set(0.0f);
        const float tenth = static_cast<float>(s.width) / 10.0f;
        // A frame passes between touch and move, so the drag is measured from where the finger
        // went down.
        input.Down(finger, {tenth * 5, 300});
        Frames(1);
        input.Move(finger, {tenth * 6, 300});
        Frames(1);
        // A tenth is 54 pixels on the first screen and 108 on the second, yet both count as 108
        // reference pixels, scaled by aimSmoothH.
        EXPECT_NEAR(pan.Value(), 108.0f * hero->aimSmoothH, 1e-3f) << s.width << " wide";
        // Two moves within one frame, ending beyond the screen's right edge: together ten more
        // tenths, far more than the pan has room for.
        input.Move(finger, {tenth * 10, 300});
        input.Move(finger, {tenth * 16, 300});
        Frames(1);
        EXPECT_FLOAT_EQ(pan.Value(), 45.0f) << "far to the right stops at 45";
        // The finger is lifted and a frame run, so the next screen begins with a fresh touch.
        input.Up(finger);
        Frames(1);
    }
}

TEST_F(HeroTest, TheAirComboRisesWithEachGainInTheAirAndEndsOnLanding) {
    Load();
    ASSERT_TRUE(UntilGrounded());
    hero->AddPower(10.0f);
    EXPECT_FLOAT_EQ(hero->power, 10.0f);
    EXPECT_EQ(Multi(), "");
    // In the air each gain raises the multiplier first and is then multiplied by it: 10 + 100 * 2
    // = 210, the zero gain takes it to x3, and the next 100 counts four times, 210 + 400 = 610.
    hero->ActJump(true);
    hero->AddPower(100.0f);
    EXPECT_FLOAT_EQ(hero->power, 210.0f);
    EXPECT_EQ(Multi(), "x2");
    hero->AddPower(0.0f);  // worth nothing, yet it still raises the combo
    hero->AddPower(100.0f);
    EXPECT_FLOAT_EQ(hero->power, 610.0f);
    EXPECT_EQ(Multi(), "x4");
    EXPECT_EQ(PowerLabel(), "610");
    // A few frames let the hero leave the floor first; UntilGrounded returns at once if the hero
    // still reads as standing.
    Frames(5);
    ASSERT_TRUE(UntilGrounded());
    EXPECT_EQ(Multi(), "") << "landing ends the combo";
    // Added unmultiplied, which shows that the combo itself was reset and not just its label; the
    // label rounds 612.6 to 613 while the power keeps its fraction.
    hero->AddPower(2.6f);
    EXPECT_FLOAT_EQ(hero->power, 612.6f);
    EXPECT_EQ(PowerLabel(), "613");
}

TEST_F(HeroTest, RegenerationHealsOnEachWholeSecondAndNeverRaisesTheDead) {
    Load();
    // A ceiling far above the expected 12 lets every heal show in the health.
    hero->healthMax = 20.0f;
    hero->health = 1.0f;
    hero->TimerRegen(10.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(hero->health, 2.0f) << "10 s heals on its first frame, dropping below 10";
    Frames(60 * 11);
    EXPECT_FLOAT_EQ(hero->health, 12.0f) << "eleven heals in all: below 10, 9, ..., 1 and 0";
    EXPECT_LE(hero->timerRegen, 0.0f);

    hero->healthMax = 3.0f;
    hero->health = 1.0f;
    hero->TimerRegen(3.0f);
    // Health of exactly 0 is already death. The hit comes before any frame of the countdown, so
    // each of its heals would fall on a dead hero.
    hero->Hurt(1.0f, engine::Vector3::zero);
    ASSERT_EQ(hero->health, 0.0f);
    Frames(60 * 4);
    EXPECT_EQ(hero->health, 0.0f) << "a dead hero waits for its respawn";
    EXPECT_FALSE(hero->HasHealth());
}

TEST_F(HeroTest, TheShadowVeilWaitsForAKillThenEndsFiveSecondsAfterTheLatest) {
    Load();
    // The veil raises OnPlayerOff when it starts and OnPlayerOn when it ends, so the end is
    // counted from the spawn's own event.
    const int onBefore = events->on;
    hero->Obfuscate();
    EXPECT_EQ(events->off, 1);
    Frames(60 * 10);
    EXPECT_TRUE(hero->ShadowVeil) << "without a kill the veil stays";
    hero->OnKill();
    // The second kill comes 3 s after the first and the check 4 s later, at 7 s: the first kill
    // alone would have ended the veil at 5 s, the second ends it at 8 s.
    Frames(60 * 3);
    hero->OnKill();
    Frames(60 * 4);
    EXPECT_TRUE(hero->ShadowVeil) << "the second kill restarted the 5 s";
    EXPECT_EQ(events->on, onBefore);
    // This reaches about 8.2 s after the first kill, just past the end.
    Frames(60 * 1 + 10);
    EXPECT_FALSE(hero->ShadowVeil);
    EXPECT_EQ(events->on, onBefore + 1);
    hero->OnKill();
    Frames(60 * 6);
    EXPECT_EQ(events->on, onBefore + 1) << "a kill after the veil starts nothing";
}

// Each timed power-up holds for its countdown and undoes itself when the countdown runs out, its
// HUD icon with it.
TEST_F(HeroTest, EachTimedPowerUpEndsWithItsCountdown) {
    // Each row gives the icon, the length, how to start the power-up and how to read its effect
    // while on and after. Regeneration has no lasting value to read, so its reader returns 0 both
    // times and only the icon is tested. The veil's row needs a kill as well, since its countdown
    // starts with one.
    const struct {
        const char* name;
        int icon;
        float seconds;
        void (*start)(game::Player&);
        float (*effect)(const game::Player&);
        float on, off;
    } cases[] = {
        {"melee", game::Player::IconMelee, 15, [](game::Player& p) { p.SetMultiMelee(3); }, [](const game::Player& p) { return p.mySword->multi; }, 3, 1},
        {"ranged", game::Player::IconRange, 15, [](game::Player& p) { p.SetMultiRange(2); }, [](const game::Player& p) { return p.myWand->multi; }, 2, 1},
        {"speed", game::Player::IconSpeed, 4, [](game::Player& p) { p.TimerSpeed(4); }, [](const game::Player& p) { return p.speedMulti; }, 2, 1},
        {"regeneration", game::Player::IconRegen, 3, [](game::Player& p) { p.TimerRegen(3); }, [](const game::Player&) { return 0.0f; }, 0, 0},
        {"shadow veil after a kill", game::Player::IconShadow, 5, [](game::Player& p) { p.Obfuscate(), p.OnKill(); },
         [](const game::Player& p) { return p.ShadowVeil ? 1.0f : 0.0f; }, 1, 0},
    };
    // The HUD is part of this stage because IconShown reads the icons through the hero's
    // gameCanvas.
    Load(Box("Floor", "[0, -0.5, 20]", "[10, 1, 60]") + Hud());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(*hero);
        // The two checks bracket the end by 10 frames on either side: a 15 s power-up must still
        // run at frame 890 and be over by frame 910.
        Frames(static_cast<int>(c.seconds * 60) - 10);
        EXPECT_EQ(c.effect(*hero), c.on);
        EXPECT_TRUE(IconShown(c.icon));
        Frames(20);
        EXPECT_EQ(c.effect(*hero), c.off);
        EXPECT_FALSE(IconShown(c.icon));
    }
}

TEST_F(HeroTest, TheAegisKeepsPowerThroughOneRespawn) {
    Load(Box("Floor", "[0, -0.5, 20]", "[10, 1, 60]") + Hud());
    struct Case {
        bool aegis;
        float powerAfter;
    };
    // The case with the aegis goes first: the second then also shows that the aegis saved the
    // power for one death only. Each Spawn restores the health, so the same hit kills again.
    for (const Case c : {Case{true, 50.0f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.aegis ? "with the aegis" : "without");
        hero->power = 50.0f;
        if (c.aegis) hero->AegisVail();
        hero->Hurt(100.0f, engine::Vector3::zero);
        hero->Spawn();
        EXPECT_FLOAT_EQ(hero->power, c.powerAfter);
        EXPECT_FALSE(hero->AegisProtection) << "the spawn clears it";
    }
    hero->power = 50.0f;
    hero->AegisVail();
    EXPECT_TRUE(IconShown(game::Player::IconAegis));
    // Here the aegis is spent by AegisPass rather than by a death: the first call uses it up and
    // returns true, the next finds none.
    EXPECT_TRUE(hero->AegisPass());
    EXPECT_FALSE(IconShown(game::Player::IconAegis)) << "its icon goes with it";
    EXPECT_FALSE(hero->AegisPass()) << "spent once";
}

TEST_F(HeroTest, ADeathRaisesOnPlayerOffOnceAndLaterHitsChangeNothing) {
    Load();
    hero->Hurt(1.0f, {0, 0, -3});
    EXPECT_EQ(events->off, 0);
    EXPECT_EQ(hero->myVelocity, engine::Vector3(0, 0, -3)) << "the push replaces the velocity";
    hero->Hurt(100.0f, {0, 5, 0});
    EXPECT_EQ(events->off, 1);
    EXPECT_TRUE(hero->Finished);
    // Hits on a dead hero leave push and health alone: the health stays at 3 - 1 - 100 = -98,
    // where counting both later hits would give -199.
    hero->Hurt(100.0f, {9, 9, 9});
    hero->Hurt(1.0f, engine::Vector3::zero);
    EXPECT_EQ(events->off, 1);
    EXPECT_EQ(hero->myVelocity, engine::Vector3(0, 5, 0));
    EXPECT_FLOAT_EQ(hero->health, -98.0f);
    hero->Spawn();
    // The first of the two was the spawn during Load.
    EXPECT_EQ(events->on, 2);
    EXPECT_FLOAT_EQ(hero->health, 3.0f);
    EXPECT_FALSE(hero->Finished);
}

// Won, the hero takes no hit until it spawns again (nothing in a stage spawns it after a win, but
// a hero made to must be mortal again).
TEST_F(HeroTest, AFinishedHeroTakesNoHitUntilItsNextSpawn) {
    Load();
    // Finish raises OnPlayerOff itself, so the count of 1 below shows that the hit after it raised
    // no second one.
    hero->Finish();
    hero->Hurt(100.0f, {0, 0, -9});
    EXPECT_FLOAT_EQ(hero->health, 3.0f);
    EXPECT_EQ(events->off, 1) << "the finish's own";
    hero->Spawn();
    hero->Hurt(1.0f, engine::Vector3::zero);
    EXPECT_FLOAT_EQ(hero->health, 2.0f);
}

TEST_F(HeroTest, RunningStraightSettlesAtNineTimesTheRunAccelerationAndTwiceThatWhenFast) {
    // At 9 and then 18 units a second the hero can cover up to 54 units in the four seconds, past
    // the end of the default floor at z 50.
    Load(Box("Floor", "[0, -0.5, 100]", "[10, 1, 220]"));
    auto& follow = *game->FindComponent<engine::FollowCamera>("FollowCamera");
    // The range is opened below 0 first, so that 0 lies well inside it.
    follow.tiltAxis.min = -10.0f;
    follow.tiltAxis.Set(0.0f);  // a level camera
    hero->mySpeed = 1.0f;
    Tap();
    Frames(60 * 2);
    EXPECT_NEAR(HorizontalSpeed(), 9.0f, 0.01f);
    // Ten seconds outlast the two measured here, so the boost is still running when the speed is
    // read.
    hero->TimerSpeed(10.0f);
    Frames(60 * 2);
    EXPECT_NEAR(HorizontalSpeed(), 18.0f, 0.02f);
}

TEST_F(HeroTest, ATeleportIsLockedUntilTheHeroLeavesTheTriggerItLandedIn) {
    // The boxes hang ten units up, out of the hero's way; the test hands them to the trigger
    // callbacks itself and so chooses the order of events.
    Load(Box("Floor", "[0, -0.5, 20]", "[10, 1, 60]") + Box("Pad", "[0, 10, 30]", "[1, 1, 1]", "Trigger") +
         Box("Landing", "[0, 10, 35]", "[1, 1, 1]", "Trigger") + Box("Other", "[0, 10, 40]", "[1, 1, 1]", "Trigger"));
    auto& pad = *game->Find("Pad")->GetComponent<engine::BoxCollider>();
    auto& landing = *game->Find("Landing")->GetComponent<engine::BoxCollider>();
    auto& other = *game->Find("Other")->GetComponent<engine::BoxCollider>();
    hero->OnTriggerEnter(pad);
    hero->Teleport({0, 0, 5});
    EXPECT_EQ(hero->transform().position(), engine::Vector3(0, 0, 5));
    // The first trigger entered after a teleport is the one that holds the lock: leaving any other
    // box, even the pad the hero came from, does not release it. No frame runs in this part, as a
    // frame could free the hero by itself.
    hero->OnTriggerEnter(landing);  // what the arrival step reports
    hero->Teleport({0, 0, 8});
    hero->OnTriggerExit(other);
    hero->OnTriggerExit(pad);  // never heard in play: the pad was left with the mover switched off
    hero->Teleport({0, 0, 8});
    EXPECT_EQ(hero->transform().position(), engine::Vector3(0, 0, 5)) << "locked until it leaves where it landed";
    hero->OnTriggerExit(landing);
    hero->Teleport({0, 0, 8});
    EXPECT_EQ(hero->transform().position(), engine::Vector3(0, 0, 8));

    // Refused, because the teleport just above locked the hero again.
    hero->Teleport({0, 0, 9});
    EXPECT_EQ(hero->transform().position(), engine::Vector3(0, 0, 8));
    Frames(1);
    EXPECT_FALSE(hero->teleported) << "landed in no trigger: free from the next frame";
}

TEST_F(HeroTest, PadsInARowTeleportEachTimeAndAPadAtTheLandingSendsNoFurther) {
    // A sends the hero on to open floor, B to the middle of C, whose trigger it lands in.
    auto pad = [](const char* name, const char* at, const char* to) {
        // Six units wide and four high, a pad spans the hero's way, so one running down the middle
        // cannot miss it.
        return std::string(R"({"name": ")") + name + R"(", "layer": "Trigger", "transform": {"position": )" + at +
               R"(}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 1]}, {"type": "HeroTestPad", "to": )" + to +
               "}]},\n";
    };
    // The floor reaches from z -10 to 110 and so also lies under C's target at 80: a hero wrongly
    // sent on would land there and fail the check of z below 60.
    Load(Box("Floor", "[0, -0.5, 50]", "[10, 1, 120]") + pad("A", "[0, 1, 4]", "[0, 0, 20]") + pad("B", "[0, 1, 26]", "[0, 0, 40]") +
         pad("C", "[0, 1, 40]", "[0, 0, 80]"));
    Tap();
    for (int i = 0; i < 600 && hero->transform().position().z < 45.0f; ++i) Frames(1);
    // A pad counts the hero before it asks for the teleport, so the count rises even when the
    // teleport is refused, as C's does.
    auto sent = [&](const char* name) { return game->Find(name)->GetComponent<TestPad>()->sent; };
    EXPECT_EQ(sent("A"), 1);
    // B worked although A's teleport had locked the hero: it landed in no trigger, so the lock was
    // gone before it reached B.
    EXPECT_EQ(sent("B"), 1);
    EXPECT_EQ(sent("C"), 1) << "C was handed the hero that landed in it";
    EXPECT_GT(hero->transform().position().z, 40.0f);
    EXPECT_LT(hero->transform().position().z, 60.0f) << "but it did not send it on: the hero was teleported into it";
    EXPECT_FALSE(hero->teleported) << "leaving C releases the lock";
}

TEST_F(HeroTest, ADeadHeroHandsNoTriggerToCourseElements) {
    // Two elements on the way: the hero dies between them and flies on through the second.
    const std::string element = R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 1]}, {"type": "HeroTestElement"}]},
)";
    // Each object's text stops after its transform, and the shared element text adds the
    // components and closes it.
    Load(Box("Floor", "[0, -0.5, 20]", "[10, 1, 60]") + R"({"name": "First", "layer": "Trigger", "transform": {"position": [0, 1, 4]})" +
         element + R"({"name": "Second", "layer": "Trigger", "transform": {"position": [0, 1, 12]})" + element);
    Tap();
    auto& first = *game->Find("First")->GetComponent<CountingElement>();
    auto& second = *game->Find("Second")->GetComponent<CountingElement>();
    for (int i = 0; i < 600 && first.checks == 0; ++i) Frames(1);
    ASSERT_EQ(first.checks, 1);
    // The hero is taken off the floor before the hit, so that the push can carry the body on
    // through the air.
    hero->ActJump(true);
    Frames(2);
    ASSERT_FALSE(hero->onFloor);
    hero->Hurt(100.0f, {0, 4, 12});  // killed in mid-air, knocked on
    // The second box spans z 11.5 to 12.5, so a body at 14 has crossed it whole. Without the
    // assertion that follows, a body that fell short would also leave the count at 0 and prove
    // nothing.
    for (int i = 0; i < 180 && hero->transform().position().z < 14.0f; ++i) Frames(1);
    ASSERT_GT(hero->transform().position().z, 14.0f) << "the body carried on past the second element";
    EXPECT_EQ(second.checks, 0);
}

} // namespace
} // namespace herotest
