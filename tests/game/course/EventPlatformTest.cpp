#include <gtest/gtest.h>

#include <string>

#include "engine/camera/FollowCamera.h"
#include "game/course/Checkpoint.h"
#include "game/course/Death.h"
#include "game/course/Vine.h"
#include "game/player/HeroFixture.h"
#include "game/player/Player.h"
#include "game/player/SpawnPoint.h"

namespace {

using engine::Vector3;

// The real hero standing on a floor, and a course element on the Trigger layer parked beside the
// course: Enter() moves it over the hero (its volume holds the hero), Leave() takes it away.
class EventPlatformTest : public herotest::HeroTest {
protected:
    // `components` of the element, `extra` objects (ending in ",\n") such as its targets and locks.
    void Load(const std::string& components, const std::string& extra = "", const std::string& size = "[2, 3, 2]") {
        HeroTest::Load(Box("Floor", "[0, -0.5, 10]", "[30, 1, 40]") + extra +
                       R"({"id": "element", "name": "Element", "layer": "Trigger", "transform": {"position": [8, 1, 0]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": )" + size + "}, " + components + "]},\n");
        ASSERT_TRUE(UntilGrounded());
        element = game->Find("Element");
    }
    void Enter() {
        element->transform().SetPosition(hero->transform().position() + Vector3(0, 1, 0));
        Frames(2);
    }
    void Leave() {
        element->transform().SetPosition({8, 1, 0});
        Frames(2);
    }
    // Back on its feet at the spawn point, as the stage manager would do after a death.
    void Respawn() {
        hero->Spawn();
        ASSERT_TRUE(UntilGrounded());
    }

    engine::GameObject* element = nullptr;
};

TEST_F(EventPlatformTest, VinesAndDeathZonesKillOnEveryEntry) {
    for (const char* type : {"Vine", "Death"}) {
        SCOPED_TRACE(type);
        Load(std::string(R"({"type": ")") + type + R"("})");
        for (int entry = 0; entry < 2; ++entry) {
            Enter();
            EXPECT_FALSE(hero->HasHealth()) << "entry " << entry;
            Leave();
            Respawn();
        }
        EXPECT_EQ(Played("hurt"), 2);
        TearDown();
        SetUp();
    }
}

// What each throws the hero with, straight from Check (the frame's own motion would blur it).
TEST_F(EventPlatformTest, VinesThrowAwayFromTheirOriginAndDeathZonesNudgeBackAgainstTheRun) {
    struct Case {
        const char* name;
        bool vine;
        Vector3 offset;    // the element's origin from the hero's
        Vector3 velocity;  // the hero's before it enters
        Vector3 push;
    };
    const Case cases[] = {
        {"vine behind the hero", true, {0, 0, -2}, {}, {0, 0, 50}},
        {"vine below and to the left", true, {-3, -4, 0}, {}, {30, 40, 0}},
        {"on the vine's origin", true, {0, 0, 0}, {}, {0, 0, 0}},
        {"running into a death zone", false, {0, 0, 1}, {3, -1, 4}, {-0.6f, 0, -0.8f}},
        {"dropping straight onto a death zone", false, {0, -1, 0}, {0, -5, 0}, {0, 0, 0}},
    };
    Load(R"({"type": "Vine"}, {"type": "Death"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element->transform().SetPosition(hero->transform().position() + c.offset);
        hero->myVelocity = c.velocity;
        if (c.vine) element->GetComponent<game::Vine>()->Check(*hero);
        else element->GetComponent<game::Death>()->Check(*hero);
        EXPECT_LE(hero->health, 0.0f);
        EXPECT_EQ(hero->myVelocity, c.push);
        hero->Spawn();
    }
}

TEST_F(EventPlatformTest, AFrontLineOpensItsLocksOnceAndForGood) {
    for (int locks : {2, 0}) {
        SCOPED_TRACE(locks);
        std::string list, objects;
        for (int i = 0; i < locks; ++i) {
            const std::string name = "Lock" + std::to_string(i);
            objects += R"({"name": ")" + name + R"(", "transform": {"position": [0, 1, 6]}, "components": [{"type": "BoxCollider"}]},)" + "\n";
            list += std::string(i ? ", " : "") + R"({"object": ")" + name + R"("})";
        }
        Load(R"({"type": "Frontline", "Locks": [)" + list + "]}", objects);
        Enter();
        EXPECT_FALSE(element->activeSelf()) << "one crossing is all it takes";
        for (int i = 0; i < locks; ++i) EXPECT_FALSE(game->Find("Lock" + std::to_string(i))->activeSelf());
        EXPECT_TRUE(hero->HasHealth());
        TearDown();
        SetUp();
    }
}

// Pad A sends the hero to a point that is still inside A and inside pad B, which would send it
// far away: B is ignored until the hero has left the volume it entered last; then A works again.
TEST_F(EventPlatformTest, ATeleportSendsTheHeroOncePerVisitAndAgainAfterLeaving) {
    Load(R"({"type": "Teleport", "Target": {"object": "arrival"}})",
         R"({"id": "far", "name": "Far", "transform": {"position": [-10, 0, 20]}},
            {"id": "arrival", "name": "Arrival", "parent": "element", "transform": {"position": [0, -1, 2.5]}},
            {"name": "PadB", "layer": "Trigger", "parent": "element", "transform": {"position": [0, 0, 2.5]},
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1.5, 3, 1.5]}, {"type": "Teleport", "Target": {"object": "far"}}]},
)", "[2, 3, 8]");
    const auto arrival = [&] { return game->Find("Arrival")->transform().position(); };
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        const Vector3 before = hero->transform().position();
        Enter();
        EXPECT_LT(Vector3::Distance(hero->transform().position(), arrival()), 0.1f) << "sent by A";
        EXPECT_GT(Vector3::Distance(hero->transform().position(), before), 2.0f);
        Frames(10);
        EXPECT_LT(Vector3::Distance(hero->transform().position(), arrival()), 0.1f) << "B is ignored during the visit";
        Leave();
    }
}

TEST_F(EventPlatformTest, ATrampolineAddsItsStrengthUpwardOnEveryEntry) {
    Load(R"({"type": "Trampoline", "mySFX": "trampoline", "strength": 12})");
    for (int bounce = 1; bounce <= 2; ++bounce) {
        SCOPED_TRACE(bounce);
        hero->myVelocity = {0, 0, 0};
        element->transform().SetPosition(hero->transform().position() + Vector3(0, 1, 0));
        game->Frame();
        game->Frame();
        EXPECT_GT(hero->myVelocity.y, 11.0f) << "strength added to the grounded hero's small downward speed";
        EXPECT_LT(hero->myVelocity.y, 12.0f);
        EXPECT_EQ(Played("trampoline"), bounce);
        Leave();
        ASSERT_TRUE(UntilGrounded());
    }
    EXPECT_TRUE(hero->HasHealth());
}

// The spawn point follows the first living pass only: not a dead hero's body, not a second pass;
// the respawn then lands on the checkpoint, facing its way.
TEST_F(EventPlatformTest, ACheckpointTakesTheSpawnPointOnceForALivingHeroAndTheRespawnLandsThere) {
    Load(R"({"type": "Checkpoint", "myTrigger": {"object": "element"}, "myLight": {"object": "light"}, "mySFX": "checkpoint"})",
         R"({"id": "light", "name": "Light", "active": false},
)");
    engine::Transform& spawn = hero->pointSpawn->transform();
    const Vector3 start = spawn.position();
    auto* checkpoint = element->GetComponent<game::Checkpoint>().Get();

    hero->Hurt(100.0f, Vector3::zero);
    Enter();
    EXPECT_EQ(spawn.position(), start) << "a dead hero carries nothing forward";
    EXPECT_FALSE(checkpoint->reached);
    Leave();
    Respawn();

    element->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Enter();
    const Vector3 passed = element->transform().position();
    EXPECT_TRUE(checkpoint->reached);
    EXPECT_LT(Vector3::Distance(spawn.position(), passed), 1e-4f);
    EXPECT_NEAR(spawn.eulerAngles().y, 90.0f, 0.01f);
    EXPECT_TRUE(game->Find("Light")->activeSelf());
    EXPECT_EQ(Played("checkpoint"), 1);
    Leave();
    hero->transform().SetPosition({0, 0.05f, 12});
    Frames(2);
    Enter();
    EXPECT_LT(Vector3::Distance(spawn.position(), passed), 1e-4f) << "once only";
    EXPECT_EQ(Played("checkpoint"), 1);
    Leave();

    hero->Hurt(100.0f, Vector3::zero);
    hero->Spawn();
    EXPECT_LT(Vector3::Distance(hero->transform().position(), passed), 1e-4f);
    EXPECT_NEAR(hero->myCameraBody->panAxis.Value(), 90.0f, 0.01f);
    EXPECT_TRUE(hero->HasHealth());
}

} // namespace
