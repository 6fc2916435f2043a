/*
 * Plays the Stickman and Zombie templates through whole fights on a small navigation mesh,
 * checking them from outside through the hero's health, power and velocity and the combat tally.
 * Each test calls Load first, since it builds the world that Brawler then places a template into,
 * and after that only stepping frames moves time on. Table tests call Restart before each case so
 * that no tally or object carries over. Knock-backs and jump pads are recognised by the brawler's
 * mesh agent being switched off while it flies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/CombatTally.h"
#include "game/core/GameEvent.h"
#include "game/enemies/Stickman.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"
#include "tests/game/enemies/EnemyStage.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The real brawler templates on a small baked stage: a 40 m floor (and whatever a test adds),
// three spawn points, the event hub, and a hero of 3 health standing at the origin.
class BrawlerTest : public enemytest::EnemyStage {
protected:
    // The trailing comma and newline let boxes be joined freely, because LoadScene closes the list
    // with an object of its own. Position and size go in unescaped, so they must already be JSON
    // arrays.
    static std::string Box(const std::string& name, const std::string& at, const std::string& size) {
        return R"({"name": ")" + name + R"(", "layer": "Ground", "transform": {"position": )" + at +
               R"(}, "components": [{"type": "BoxCollider", "size": )" + size + "}]},\n";
    }
    // Hides the base fixture's Load, so the hero here has 3 health instead of 1000 and is given no
    // team. The default floor is 1 m thick and centred at y -0.5, which puts its top at y 0, where
    // heroes and brawlers are placed. Without spawn points a brawler stays where the test puts it.
    void Load(const std::string& ground = Box("Floor", "[0, -0.5, 0]", "[40, 1, 40]"), bool spawnPoints = true) {
        std::string objects = R"({"name": "Events", "components": [{"type": "GameEvent"}]},
            {"name": "Surface", "components": [{"type": "NavMeshSurface", "layers": ["Ground"]}]},
            )" + ground;
        // The order matters: the seeded test looks its expected point up by index in the same
        // order.
        if (spawnPoints)
            for (const char* at : {"[-12, 0, 8]", "[12, 0, 8]", "[0, 0, -14]"})
                objects += R"({"name": "Spawn", "tag": "SpawnPoint", "transform": {"position": )" + std::string(at) + "}},\n";
        LoadScene(objects);
        MakeHero({0, 0, 0}, 3.0f);
    }
    template <class T>
    T& Brawler(const std::string& kind, const Vector3& at) {
        return *Place("Enemies/" + kind, at).GetComponent<T>();
    }
};

TEST_F(BrawlerTest, WarpsToASeededSpawnPointThenChasesTheHeroAndStrikesOnItsCue) {
    const Vector3 points[] = {{-12, 0, 8}, {12, 0, 8}, {0, 0, -14}};
    std::vector<int> chosen;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Restart();
        Load();
        // Seeded after Load and right before the brawler is placed, so that its choice of point is
        // the first draw. A separate generator with the same seed then predicts that draw, 0 to 2;
        // another draw in between would put the two out of step.
        engine::Random::InitState(seed);
        const int expected = engine::Rng(seed).Range(0, 3);
        game::Stickman& brawler = Brawler<game::Stickman>("Stickman", {0, 0, 5});
        Frames(1);
        EXPECT_LT(Vector3::Distance(brawler.transform().position(), points[expected]), 0.3f);
        chosen.push_back(expected);
    }
    // The count equals 4 only if all seeds agree with the first one, which would mean the seed has
    // no effect on the choice.
    EXPECT_NE(std::count(chosen.begin(), chosen.end(), chosen.front()), 4) << "every seed chose the same point";

    // The last one walks up to the hero and hits it at its attack clip's cue.
    game::Stickman& brawler = *GameObject::FindWithTag("Enemy")->GetComponent<game::Stickman>();
    int frames = 0;
    // Stops on the frame of the first hit, so the checks below see the hero just after it was
    // struck. The limit is 15 seconds at 60 frames a second.
    while (player->health == 3.0f && frames < 60 * 15) {
        Frames(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(player->health, 2.0f);
    EXPECT_LT(Vector3::Distance(brawler.transform().position(), hero->transform().position()), 4.5f);
    EXPECT_GT(frames, 60);  // it had to walk there first
    EXPECT_EQ(player->myVelocity.y, 0.0f);
    EXPECT_NEAR(player->myVelocity.magnitude(), 5.0f, 1e-4f);  // thrown along the brawler's forward
    EXPECT_FLOAT_EQ(static_cast<float>(game::CombatTally::taken()), 1.0f);
}

TEST_F(BrawlerTest, APushOfOneOrMoreThrowsItOffTheMeshAndItWalksAgainOnceLanded) {
    struct Case {
        const char* name;
        Vector3 push;
        bool ballistic;
    };
    const Case cases[] = {
        {"a push of exactly 1 m/s", {0, 1, 0}, true},
        {"just under 1 m/s", {0, 0.99f, 0}, false},
        {"a throw up and back", {0, 8, -6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Load(Box("Floor", "[0, -0.5, 0]", "[40, 1, 40]"), false);
        auto& brawler = Brawler<game::Zombie>("Zombie", {0, 0, 12});  // 30 health: no knock-out
        // Half a second for the agent to settle on the mesh before its state is relied on.
        Frames(30);
        const auto agent = brawler.NMAgent;
        ASSERT_TRUE(agent->isOnNavMesh());
        brawler.Hurt(5.0f, c.push);
        // Checked with no frame in between: Hurt itself switches the agent off when the push
        // reaches 1 m/s.
        EXPECT_EQ(!agent->enabled(), c.ballistic);
        // Both extremes start at floor height, so a brawler that never leaves the floor keeps them
        // near 0.
        float highest = 0.0f, lowest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            highest = std::max(highest, brawler.transform().position().y);
            lowest = std::min(lowest, brawler.transform().position().y);
        }
        EXPECT_TRUE(agent->enabled());
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_GT(lowest, -0.05f);  // it lands on the floor, not in it
        // Only the 8 m/s throw has to show a clear rise. Under ordinary gravity a push of 1 m/s
        // lifts it by about 5 cm, too little to ask for here.
        if (c.push.y > 2.0f) {
            EXPECT_GT(highest, 1.0f);
        }
        EXPECT_FLOAT_EQ(brawler.health, 25.0f);
    }
}

TEST_F(BrawlerTest, AKnockOutPaysTheHeroOnceAndTheEndOfItsClipFreesTheBrawler) {
    Load(Box("Floor", "[0, -0.5, 0]", "[40, 1, 40]"), false);
    auto& brawler = Brawler<game::Stickman>("Stickman", {0, 0, 12});
    // The handle turns false once the object is freed, so it can be asked about after the brawler
    // reference is no longer usable.
    const engine::Handle<GameObject> object(&brawler.gameObject());
    const float value = brawler.Value;  // the brawler is gone by the last look
    Frames(5);
    brawler.Hurt(4.0f, Vector3::zero);
    EXPECT_FLOAT_EQ(player->power, 0.0f);
    brawler.Hurt(6.0f, Vector3::zero);  // exactly 0 left
    // Neither the damage nor the push may count: the tally below stays at 4 + 6 = 10, and the
    // agent stays on although a push of 10 would otherwise throw the brawler.
    brawler.Hurt(6.0f, {0, 0, 10});     // a knocked-out brawler takes nothing more
    EXPECT_FLOAT_EQ(player->power, value);
    EXPECT_FLOAT_EQ(brawler.health, 0.0f);
    EXPECT_FALSE(brawler.HasHealth());
    EXPECT_TRUE(brawler.NMAgent->enabled());
    // Brackets the length of the knock-out clip: the object must still exist after 60 frames and
    // be gone by 100.
    Frames(60);
    EXPECT_TRUE(object) << "freed before its knock-out clip ended";
    Frames(40);
    EXPECT_FALSE(object);
    EXPECT_FLOAT_EQ(player->power, value);
    EXPECT_EQ(game::CombatTally::knockedOut(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(game::CombatTally::dealt()), 10.0f);
}

TEST_F(BrawlerTest, AStickmanFollowsTheHubAndLetsGoOfItEvenWhenTheHubWentFirst) {
    Load();
    auto& brawler = Brawler<game::Stickman>("Stickman", {0, 0, 12});
    // The brawler needs a frame to start before it is subscribed to the hub and has a target.
    Frames(1);
    game::GameEvent& hub = *game::GameEvent::current;
    EXPECT_EQ(hub.OnPlayerOff.size(), 1u);
    EXPECT_EQ(brawler.targetSeek, hero);
    hub.PlayerOff();
    EXPECT_FALSE(brawler.targetSeek);
    hub.PlayerOn();
    EXPECT_EQ(brawler.targetSeek, hero);

    // Leaving a stage removes its objects in scene order: the hub may be gone before the brawler.
    engine::Destroy(&hub.gameObject());
    // This frame carries out the hub's removal while the brawler is still alive, so the brawler
    // then has to unsubscribe from a hub that no longer exists.
    Frames(1);
    engine::Destroy(&brawler.gameObject());
    Frames(1);
    EXPECT_FALSE(GameObject::FindWithTag("Enemy"));
}

// A horizontal pad at the edge of a ledge throws a walking brawler over the gap to the lower
// floor beyond.
TEST_F(BrawlerTest, AJumpPadThrowsABrawlerWalkingWithItAcrossTheGap) {
    // The near floor ends at z 10 with its top at y 0; the far one runs from z 12.5 to 27.5 with
    // its top at y -2. That leaves a gap of 2.5 m and a drop of 2 m. The pad covers z 8.6 to 9.8,
    // just before the edge.
    const std::string stage = Box("Near", "[0, -0.5, 0]", "[10, 1, 20]") + Box("Far", "[0, -2.5, 20]", "[10, 1, 15]") +
                              R"({"name": "Pad", "transform": {"position": [0, 0.2, 9.2]}, "components": [
                                  {"type": "BoxCollider", "isTrigger": true, "size": [10, 0.4, 1.2]},
                                  {"type": "JumpObject", "power": 13}]},
)";
    Load(stage, false);
    // Moving the hero to the far floor makes the brawler walk along +z, the way the pad throws.
    hero->transform().SetPosition({0, -2, 20});
    auto& brawler = Brawler<game::Stickman>("Stickman", {0, 0, 0});
    float farthest = 0.0f;
    bool flew = false;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        // Remembered across frames, because the agent is on again by the time the loop ends.
        flew = flew || !brawler.NMAgent->enabled();
        farthest = std::max(farthest, brawler.transform().position().z);
    }
    EXPECT_TRUE(flew);
    // Past 15 it is well onto the far floor, which begins at 12.5; the next checks make sure that
    // it stands there and is back on the mesh.
    EXPECT_GT(farthest, 15.0f);
    EXPECT_NEAR(brawler.transform().position().y, -2.0f, 0.2f);
    EXPECT_TRUE(brawler.NMAgent->isOnNavMesh());
    EXPECT_TRUE(engine::Debug::Contains("Stickman Jumped"));
}

} // namespace
