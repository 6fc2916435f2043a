/*
 * Plays turrets, bullets, bouncers and damaging volumes in a small stage and checks their
 * behaviour over simulated time. Most cases restart the stage, place an enemy, run a frame so that
 * it starts, raise the hub's player events by hand and then let seconds pass. The hub tells a
 * cannon whom to seek, the cannon hands a target in range to its head, and the head fires pooled
 * bullets that hurt the hero. Bullets and volumes are also tried alone against recording
 * damageables that keep each hit's amount and push.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyStage.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemies/Bouncer.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/BulletPool.h"
#include "game/enemies/Cannon.h"
#include "game/enemies/CannonHead.h"
#include "game/enemies/Damager.h"
#include "game/stage/CanvasHealth.h"
#include "tests/game/core/RecordingDamageable.h"

namespace {

using engine::GameObject;
using engine::Vector3;

using TurretDummy = gametest::RecordingDamageable;

class TurretTest : public enemytest::EnemyStage {
protected:
    // The base fixture is set up first, then the recording damageable is registered, ahead of the
    // tests that add it as a component.
    void SetUp() override {
        EnemyStage::SetUp();
        TurretDummy::Register();
    }
    // A cannon at the origin facing +z whose first range check comes after `firstCheck` seconds.
    game::Cannon& PlaceCannon(float firstCheck = 0.1f) {
        // The timer is overwritten before the cannon's first frame. A short value brings the first
        // range check early; a value such as 1000 keeps range checks out of the whole test.
        game::Cannon& cannon = *Place("Enemies/Cannon", {0, 0, 0}).GetComponent<game::Cannon>();
        cannon.timer = firstCheck;
        return cannon;
    }
    // Counts the bullets the head's pool has made, not the shots fired: a reused bullet adds
    // nothing. It equals the number of shots only until the first reuse, and is 0 while the head
    // has no pool yet.
    static std::size_t Shots(const game::CannonHead& head) {
        return head.bulletPool() ? head.bulletPool()->pool().CountAll() : 0;
    }
    // A damageable ball that moves with a kinematic body (static ones touch nothing static).
    TurretDummy& Victim(const std::string& name, const Vector3& at, int team, float radius = 0.4f) {
        // The collider is switched off and on after its radius is written, so that it is enabled
        // anew with the size the test asked for. The team is set last, before any frame has run
        // with the dummy in the scene.
        GameObject& go = game->world->CreateGameObject(name);
        go.transform().SetPosition(at);
        go.SetLayer(engine::LayerMask::NameToLayer("Enemy"));
        go.AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto ball = go.AddComponent<engine::SphereCollider>();
        ball->radius = radius;
        ball->SetEnabled(false);
        ball->SetEnabled(true);
        TurretDummy& dummy = *go.AddComponent<TurretDummy>();
        dummy.team = team;
        return dummy;
    }
    // The bullet is placed 50 m below the stage, out of reach of what stands there, and SetMe then
    // puts it at its start with its direction and team.
    game::Bullet& Shot(const Vector3& from, const Vector3& aim, int team) {
        game::Bullet& bullet = *Place("Enemies/Bullet", {0, -50, 0}).GetComponent<game::Bullet>();
        bullet.SetMe(nullptr, from, aim, team);
        return bullet;
    }
};

TEST_F(TurretTest, TheHeadTurnsAndFiresAtAHeroInRangeAndIdlesOtherwise) {
    struct Case {
        const char* name;
        Vector3 hero;
        bool veilBefore;  // the hub says the hero has gone before the first range check
        bool veilAfter;   // ... once the head has it
        bool tracks;
        bool fires;
        float yaw;  // of the turning part, when it tracks
    };
    // The hero at height 25 and distance 3 stands about 83 degrees up, so the head has a target
    // and turns toward it but never gets it within its firing angle. The range is exclusive: a
    // hero at exactly 33 is not taken.
    const Case cases[] = {
        {"ahead", {0, 0, 12}, false, false, true, true, 0.0f},
        {"behind", {0, 0, -12}, false, false, true, true, 180.0f},
        {"to the right", {12, 0, 0}, false, false, true, true, 90.0f},
        {"above, past the 60 degrees it can look up", {0, 25, 3}, false, false, true, false, 0.0f},
        {"out of range", {0, 0, 40}, false, false, false, false, 0.0f},
        {"exactly at the range", {0, 0, 33}, false, false, false, false, 0.0f},
        {"hidden by the veil before it was seen", {0, 0, 12}, true, false, false, false, 0.0f},
        {"hidden by the veil once aimed at: the head keeps it", {0, 0, 12}, false, true, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Load("", c.hero);
        game::Cannon& cannon = PlaceCannon();
        game::CannonHead& head = *cannon.myHead;
        // The cannon needs a frame to start before the hub announces the hero, so that it hears
        // the event as a listener.
        Frames(1);
        game::GameEvent::current->PlayerOn();  // the hero's spawn
        if (c.veilBefore) game::GameEvent::current->PlayerOff();
        Seconds(2.0f);
        if (c.veilAfter) {
            game::GameEvent::current->PlayerOff();
            // The veil takes the hero from the cannon at once, while the head keeps the target it
            // was given. That is why this case still expects tracking and firing.
            EXPECT_FALSE(cannon.targetSeek);
        }
        // Measured only after the first two seconds, which leave time for the range check and for
        // turning half a circle. The next two seconds then show whether shots still land.
        const float health = player->health;  // its shots hit the hero
        Seconds(2.0f);
        EXPECT_EQ(static_cast<bool>(head.Target), c.tracks);
        EXPECT_EQ(player->health < health, c.fires);
        EXPECT_EQ(head.targetOn, c.fires);
        const float yaw = head.Root->eulerAngles().y;
        if (c.tracks) {
            // Wraps the difference into -180 to 180 before comparing. A yaw of 359.5 against an
            // expected 0 gives 899.5, then 179.5, then -0.5, which passes, where a plain
            // subtraction would be off by 359.5.
            EXPECT_NEAR(std::fmod(yaw - c.yaw + 540.0f, 360.0f) - 180.0f, 0.0f, 1.0f);
        } else {
            // Four seconds have passed in all, two before and two after the health reading, so an
            // idle head has swept four times its turning speed per second.
            EXPECT_NEAR(head.Root->localEulerAngles().y, 4.0f * head.rotatespeed, 1.0f) << "the idle sweep";
        }
    }
}

TEST_F(TurretTest, TheHeadFiresOnlyWithinTenDegreesAndFirstHalfAnIntervalAfterItSettles) {
    struct Case {
        float degreesOff;
        bool aimed;
    };
    for (const Case c : {Case{9.5f, true}, Case{10.5f, false}}) {
        SCOPED_TRACE(c.degreesOff);
        Restart();
        Load();
        game::Cannon& cannon = PlaceCannon(1000.0f);  // no range checks: the test gives the target
        game::CannonHead& head = *cannon.myHead;
        // With no aiming speed the angle to the hero stays exactly what the case sets, so the ten
        // degree limit can be tested from half a degree on either side.
        head.aimspeed = 0.0f;  // it holds its heading
        Frames(1);
        const Vector3 at = head.transform().position();
        const float rad = c.degreesOff * engine::Mathf::Deg2Rad;
        // Puts the hero 10 m away at the head's own height, so the whole error is in yaw. For 9.5
        // degrees the offset is about 1.65 to the side and 9.86 ahead.
        hero->transform().SetPosition(at + Vector3(std::sin(rad), 0, std::cos(rad)) * 10.0f);
        head.GetTarget(&hero->transform());
        // Stops 0.1 s short of half an interval, when no shot may have left; the 0.2 s further
        // down go 0.1 s past it, when exactly one must have.
        Seconds(head.timerSet * 0.5f - 0.1f);
        EXPECT_EQ(head.targetOn, c.aimed);
        EXPECT_EQ(Shots(head), 0u);
        if (!c.aimed) {
            // Off aim the countdown does not run: it stays at half an interval, so the head still
            // waits that long once it settles.
            EXPECT_FLOAT_EQ(head.timer, head.timerSet * 0.5f);
        }
        Seconds(0.2f);
        EXPECT_EQ(Shots(head), c.aimed ? 1u : 0u);
    }
}

TEST_F(TurretTest, AWreckedHeadDroopsTenDegreesASecondToTwentyDown) {
    struct Case {
        float from;     // local pitch when the turret goes, degrees (330: 30 up)
        float seconds;
        float pitch;
    };
    // Pitch grows by 10 a second and stops at 20, counted through the wrap at 360. From 330, 3.5 s
    // give 365, read as 5, while 6 s would give 390, or 30 down, and are held at 20.
    const Case cases[] = {{0, 1, 10}, {0, 2.5f, 20}, {10, 4, 20}, {330, 1, 340}, {330, 3.5f, 5}, {330, 6, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " for " + std::to_string(c.seconds) + " s");
        Restart();
        Load();
        game::Cannon& cannon = PlaceCannon(1000.0f);
        Frames(1);
        // Wrecked before the pitch is set below, so that the live head's aiming cannot turn it
        // away from the case's starting angle.
        cannon.Hurt(100.0f, Vector3::zero);
        game::CannonHead& head = *cannon.myHead;
        ASSERT_FALSE(head.Active);
        head.transform().SetLocalEulerAngles({c.from, 0, 0});
        Seconds(c.seconds);
        EXPECT_NEAR(head.transform().localEulerAngles().x, c.pitch, 0.05f);
    }
}

TEST_F(TurretTest, AKnockOutWrecksTheTurretOncePayingTheHeroItWatched) {
    struct Case {
        const char* name;
        bool veiled;
        bool paid;
    };
    for (const Case& c : {Case{"watching the hero", false, true}, Case{"the hero veiled", true, false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        Load("", {0, 0, 10});
        game::Cannon& cannon = PlaceCannon();
        Frames(1);
        game::GameEvent::current->PlayerOn();
        Seconds(1.0f);
        ASSERT_TRUE(cannon.myHead->Target);
        if (c.veiled) game::GameEvent::current->PlayerOff();
        // The hits take the health from 30 to 10, then to 0.5 and then to -5. Fractions count, so
        // the cannon is wrecked only at the third, and the health is left below zero rather than
        // clamped.
        cannon.Hurt(20.0f, Vector3::zero);
        EXPECT_TRUE(cannon.Active);
        EXPECT_EQ(cannon.hpBar->Text->text, "10");
        cannon.Hurt(9.5f, Vector3::zero);
        EXPECT_TRUE(cannon.Active) << "half a point left still fights";
        cannon.Hurt(5.5f, Vector3::zero);  // to -5
        EXPECT_FALSE(cannon.Active);
        EXPECT_FALSE(cannon.myHead->Active);
        EXPECT_FALSE(cannon.myHead->Target);
        EXPECT_FLOAT_EQ(cannon.health, -5.0f);
        EXPECT_EQ(cannon.hpBar->Text->text, "");
        // A second hit, and the knock-out clip's FreeUp through the relay, change nothing.
        cannon.Hurt(15.0f, Vector3::zero);
        cannon.gameObject().CallOperation("FreeUp");
        Frames(1);
        EXPECT_FLOAT_EQ(cannon.health, -5.0f);
        // The reward is paid once, in spite of the later hit and the FreeUp call, and not at all
        // when the veil had taken the hero from the cannon before the knock-out.
        EXPECT_FLOAT_EQ(player->power, c.paid ? cannon.Value : 0.0f);
        EXPECT_EQ(Played("explosion"), 1);
        EXPECT_EQ(game::CombatTally::kinds().at("Cannon").knockedOut, 1);
        EXPECT_TRUE(engine::Handle<GameObject>(&cannon.gameObject())) << "the wreck stays";
    }
}

// The hero raises OnPlayerOn as it spawns, before the first frame of what the scene lists after
// it: a turret that starts later must find it all the same, and fight and pay as one that heard it.
TEST_F(TurretTest, ATurretFindsTheHeroWhetherItStartsBeforeOrAfterTheHerosSpawn) {
    struct Case {
        const char* name;
        bool afterSpawn;  // placed once the hero has spawned
        bool veiled;      // ... and has gone under the veil since
    };
    const Case cases[] = {
        {"placed before the spawn", false, false},
        {"placed after the spawn", true, false},
        {"placed while the hero is veiled: it waits for the hero to come back", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Load("", {0, 0, 10});
        game::GameEvent& hub = *game::GameEvent::current;
        // Raised before the cannon exists, this event can never reach it, so the cannon has to
        // find the hero by itself when it starts. In the veiled case it must not find the hero
        // until the hub raises PlayerOn again.
        if (c.afterSpawn) hub.PlayerOn();
        if (c.veiled) hub.PlayerOff();
        game::Cannon& cannon = PlaceCannon();
        Frames(1);
        if (!c.afterSpawn) hub.PlayerOn();
        EXPECT_EQ(cannon.targetSeek, c.veiled ? nullptr : hero);
        if (c.veiled) hub.PlayerOn();
        ASSERT_EQ(cannon.targetSeek, hero);
        const float health = player->health;
        Seconds(3.0f);
        EXPECT_LT(player->health, health) << "it fights";
        EXPECT_GE(game::CombatTally::kinds().at("Cannon").fired, 1);
        // Damage of healthMax in one hit is enough to wreck it, and the payment follows within the
        // same call, with no frame run in between.
        cannon.Hurt(cannon.healthMax, Vector3::zero);
        EXPECT_FLOAT_EQ(player->power, cannon.Value) << "and pays";
    }
}

TEST_F(TurretTest, ACannonLetsGoOfTheHubEvenWhenTheHubWentFirst) {
    Load("", {0, 0, 10});
    game::Cannon& first = PlaceCannon();
    game::Cannon& second = PlaceCannon();
    Frames(1);
    game::GameEvent& hub = *game::GameEvent::current;
    // One listener for each cannon. The counts after the first is destroyed show that it removed
    // its own entry from both events and left the other cannon's in place.
    EXPECT_EQ(hub.OnPlayerOff.size(), 2u);
    engine::Destroy(&first.gameObject());
    Frames(1);
    EXPECT_EQ(hub.OnPlayerOff.size(), 1u);
    EXPECT_EQ(hub.OnPlayerOn.size(), 1u);

    // Leaving a stage removes its objects in scene order: the hub may be gone before the turret.
    engine::Destroy(&hub.gameObject());
    // The second cannon goes after its hub in the same frame, so its own clean-up has to cope with
    // a hub that is no longer there.
    engine::Destroy(&second.gameObject());
    Frames(1);
    EXPECT_FALSE(game::GameEvent::current);
}

TEST_F(TurretTest, ABulletPassesItsTeamAndIsSpentOnTheFirstThingOfAnotherItTouches) {
    struct Case {
        const char* name;
        std::vector<int> victims;  // teams of damageables standing together in its way
        bool wall;                 // a plain solid box there instead
        bool flies;                // still flying afterwards
    };
    const Case cases[] = {
        {"its own team", {7}, false, true},
        {"another team", {2}, false, false},
        {"two of another team in one step", {2, 3}, false, false},
        {"its own team and another together", {7, 2}, false, false},
        {"a wall", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const std::string wall = R"({"name": "Wall", "transform": {"position": [0, 1, 4]}, "components": [{"type": "BoxCollider", "size": [4, 4, 0.5]}]},
)";
        // The hero stands 20 m to the side, clear of the bullet's line along +z.
        Load(c.wall ? wall : "", {20, 0, 0});
        std::vector<TurretDummy*> victims;
        for (int team : c.victims) victims.push_back(&Victim("victim", {0, 1, 4}, team));
        game::Bullet& bullet = Shot({0, 1, 0}, {0, 0, 1}, 7);
        // At 12 m a second the bullet reaches the victims at z = 4 in about a third of a second
        // and is near z = 12 after one, hence the check for more than 10 below. The speed also
        // differs from the push of 5, so the two cannot be mistaken for each other.
        bullet.Speed = 12.0f;
        // The handle tells whether the bullet object still exists. The plain reference may be used
        // after the flight only when it does, which is why the position is read inside the check.
        const engine::Handle<GameObject> object(&bullet.gameObject());
        Seconds(1.0f);
        int hurt = 0;
        for (const TurretDummy* v : victims) {
            for (const auto& hit : v->hits) {
                EXPECT_EQ(v->team == 7, false) << "hurt its own team";
                EXPECT_FLOAT_EQ(hit.amount, 1.0f);
                EXPECT_TRUE(hit.push == Vector3(0, 0, 5)) << "along the flight at its push, not its speed";
            }
            hurt += static_cast<int>(v->hits.size());
        }
        const bool otherTeam = std::any_of(c.victims.begin(), c.victims.end(), [](int t) { return t != 7; });
        // Two victims of other teams still give a total of one hit: the bullet is spent on the
        // first and must not hurt the second in the same step.
        EXPECT_EQ(hurt, otherTeam ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(object), c.flies);
        if (c.flies) {
            EXPECT_GT(bullet.transform().position().z, 10.0f);
        }
    }
}

TEST_F(TurretTest, ABulletExpiresAfterItsLifetime) {
    Load("", {20, 0, 0});
    game::Bullet& bullet = Shot({0, 1, 0}, {0, 0, 1}, 7);
    // The lifetime is bracketed by the two waits: the bullet still exists after 0.45 s and is gone
    // after 0.55 s.
    bullet.timer = 0.5f;
    const engine::Handle<GameObject> object(&bullet.gameObject());
    Seconds(0.45f);
    EXPECT_TRUE(object);
    Seconds(0.1f);
    EXPECT_FALSE(object);
}

// Minutes of fire at a hero it keeps hitting: the same few bullets go round, nothing new is made.
TEST_F(TurretTest, ATurretFiringForMinutesReusesItsBullets) {
    Load("", {0, 0, 15});
    game::Cannon& cannon = PlaceCannon();
    game::CannonHead& head = *cannon.myHead;
    Frames(1);
    game::GameEvent::current->PlayerOn();
    Seconds(10.0f);
    // Ten seconds let the pool grow to the number of bullets in flight at once. From there neither
    // the pool nor the world's object count may rise.
    const std::size_t warm = Shots(head);
    const std::size_t objects = game->world->ObjectCount();
    const float health = player->health;
    ASSERT_GE(warm, 1u);
    Seconds(120.0f);
    EXPECT_EQ(Shots(head), warm);
    EXPECT_EQ(game->world->ObjectCount(), objects);
    // A hit costs one point of health, so the loss equals the shots fired in 120 s. The tolerance
    // of one allows for a shot falling just inside or outside the window.
    EXPECT_NEAR(health - player->health, 120.0f / head.timerSet, 1.0f) << "every shot hit";
}

TEST_F(TurretTest, ABouncerSwapsLooksOnAHitAndIgnoresHitsWhileItRecharges) {
    Load("", {20, 0, 0});
    game::Bouncer& bouncer = *Place("Enemies/Bouncer", {0, 0, 5}, 180.0f).GetComponent<game::Bouncer>();
    bouncer.GetComponent<engine::Animator>()->SetEnabled(false);  // the test fires it
    Frames(1);
    GameObject& ready = *bouncer.target[0];
    GameObject& charged = *bouncer.target[1];
    EXPECT_TRUE(ready.activeSelf() && !charged.activeSelf());
    bouncer.Hurt(100.0f, {0, 0, 60});
    EXPECT_TRUE(bouncer.Charged && !ready.activeSelf() && charged.activeSelf());
    EXPECT_FLOAT_EQ(bouncer.timer, bouncer.timerSet);
    Seconds(0.5f);
    bouncer.Hurt(100.0f, Vector3::zero);  // within the recharge: ignored
    // A hit that restarted the recharge would put the timer back at timerSet, so half a second
    // already gone proves that it was ignored.
    EXPECT_NEAR(bouncer.timer, bouncer.timerSet - 0.5f, 1e-4f);
    // With the 0.5 s above this ends 0.05 s past the recharge, when the ready look must be back.
    Seconds(bouncer.timerSet - 0.45f);
    EXPECT_TRUE(ready.activeSelf() && !charged.activeSelf());
    EXPECT_TRUE(bouncer.HasHealth());

    bouncer.Shoot();
    const auto bullets = GameObject::FindGameObjectsWithTag("Untagged");
    game::Bullet* shot = nullptr;
    // Looks through the untagged objects for one carrying a Bullet, since Shoot gives back no
    // reference to what it fired.
    for (const auto& o : bullets)
        if (auto b = o->GetComponent<game::Bullet>()) shot = b.Get();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->myTeam, bouncer.myTeam);
    EXPECT_TRUE(shot->transform().position() == bouncer.Spawn->position());
    EXPECT_TRUE(shot->transform().forward() == bouncer.transform().forward());
}

TEST_F(TurretTest, ADamagingVolumeHurtsAnotherTeamPushingItAwayFromItsOriginOncePerSecond) {
    // The victim visits each place for two frames, waiting `after` seconds there before the next.
    struct Visit {
        Vector3 at;
        float after = 0.0f;
    };
    struct Case {
        const char* name;
        const char* zone;
        float yaw;
        std::vector<Visit> visits;
        int team;
        std::vector<Vector3> pushes;
    };
    // The thrown-aside volume stands 4.5 m off its origin: met on its near face, as a hero
    // running down a wall meets it, it throws across more than back, on either side.
    const Vector3 face(4.5f, 0, -1.4f), faceTurned(-4.5f, 0, -1.4f);
    // On the origin there is no direction to push in, so the hit is still expected but with a zero
    // push. The volume's team shows in the case of a victim of team -1, which is not hurt.
    const Case cases[] = {
        {"beside it", "Enemies/DamageZone", 0, {{{1, 0, 0}}}, 2, {{8, 0, 0}}},
        {"above it", "Enemies/DamageZone", 0, {{{0, 1, 0}}}, 2, {{0, 8, 0}}},
        {"on its origin", "Enemies/DamageZone", 0, {{{0, 0, 0}}}, 2, {{0, 0, 0}}},
        {"its own team", "Enemies/DamageZone", 0, {{{1, 0, 0}}}, -1, {}},
        {"out and in again at once", "Enemies/DamageZone", 0, {{{1, 0, 0}}, {{1, 0, 10}}, {{1, 0, 0}}}, 2, {{8, 0, 0}}},
        {"out and in again a second later", "Enemies/DamageZone", 0, {{{1, 0, 0}}, {{1, 0, 10}, 1.0f}, {{1, 0, 0}}}, 2,
         {{8, 0, 0}, {8, 0, 0}}},
        {"thrown aside, met on its face", "Enemies/DamageZoneAside", 0, {{face}}, 2, {face.Normalized() * 8.0f}},
        {"thrown aside the other way", "Enemies/DamageZoneAside", 180, {{faceTurned}}, 2, {faceTurned.Normalized() * 8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Load("", {20, 0, 0});
        Place(c.zone, {0, 0, 0}, c.yaw);
        // The victim starts 10 m beyond its first place and waits there for two frames, so that
        // the first visit is a real entry into the volume.
        TurretDummy& victim = Victim("victim", c.visits.front().at + Vector3(0, 0, 10), c.team, 0.3f);
        Frames(2);
        for (const Visit& v : c.visits) {
            victim.transform().SetPosition(v.at);
            Frames(2);
            // The wait decides the two re-entry cases. Without it the victim is back after four
            // frames and is not hurt again; with a second spent outside, the same re-entry hurts
            // it again.
            Seconds(v.after);
        }
        // Must stop the test on a mismatch, because the loop below indexes the hits by the number
        // of expected pushes.
        ASSERT_EQ(victim.hits.size(), c.pushes.size());
        for (std::size_t i = 0; i < c.pushes.size(); ++i) {
            EXPECT_FLOAT_EQ(victim.hits[i].amount, 1.0f);
            EXPECT_NEAR((victim.hits[i].push - c.pushes[i]).magnitude(), 0.0f, 1e-4f);
        }
    }
}

} // namespace
