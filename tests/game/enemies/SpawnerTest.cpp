/*
 * Steps a small scene frame by frame, 60 frames to the second, and checks which mob clones turn
 * up, in which frame and at which spawner. Each case restarts the scene and empties the fixture's
 * lists before it builds templates and then spawners; the order matters because a spawner takes
 * its mob list from the fixture when it is made. Requests go in directly through Spawn in the
 * first test and through a ManagerSpawn in the second, and Run turns the outcome into a list of
 * clones to compare.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/TemplateStore.h"
#include "game/enemies/ManagerSpawn.h"
#include "game/enemies/Spawner.h"

namespace {

using engine::GameObject;

// A clone as the test saw it appear: when, which kind, at which spawner (its x).
struct Clone {
    int frame;
    std::string kind;
    float x;
    // Compares x exactly, which holds because spawners stand at whole multiples of 10.
    bool operator==(const Clone&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Clone;
// a failed comparison then prints readable clones instead of raw bytes.
void PrintTo(const Clone& c, std::ostream* os) { *os << "{" << c.frame << ", " << c.kind << ", x" << c.x << "}"; }

// Mobs "Mob0".."Mob2" (tagged "Enemy" unless a case says otherwise) and spawners at x = 0, 10, ...
class SpawnerTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::TypeRegistry::Get().Add<game::Spawner>("Spawner");
        engine::TypeRegistry::Get().Add<game::ManagerSpawn>("ManagerSpawn");
    }
    // Appends to mobs, so a case clears the list first. A failed ASSERT leaves only this helper,
    // and the calling test runs on. problems.front() is evaluated only on failure, so an empty
    // list does no harm on success.
    void Mobs(bool tagged) {
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Mob" + std::to_string(i);
            std::vector<std::string> problems;
            const std::string tag = tagged ? R"(, "tag": "Enemy")" : "";
            mobs.push_back(world->templates().AddFromText(
                name, R"({"kind": "template", "objects": [{"name": ")" + name + "\"" + tag + "}]}", problems));
            ASSERT_TRUE(mobs.back()) << problems.front();
        }
    }
    // The position comes from how many spawners exist already: the first stands at x = 0, the
    // second at 10. Clearing the list between cases restarts that count and drops pointers into
    // the old scene.
    game::Spawner& MakeSpawner(float timer, float timerSet, int stock) {
        GameObject& go = world->CreateGameObject("Spawner");
        go.transform().SetPosition({10.0f * static_cast<float>(spawners.size()), 0, 0});
        game::Spawner& s = *go.AddComponent<game::Spawner>();
        for (GameObject* mob : mobs) s.Mob.emplace_back(mob);
        s.timer = timer;
        s.timerSet = timerSet;
        // The size of this list is the number of requests that can wait; a stock of 2 makes the
        // third request the one that is dropped.
        s.listCall.assign(static_cast<std::size_t>(stock), 0);
        spawners.push_back(&s);
        return s;
    }
    // Steps `frames` frames, noting every mob that appeared in each.
    std::vector<Clone> Run(int frames) {
        // Frames are numbered from 1 within each call, while known lasts across calls, so repeated
        // one-frame runs still report a clone just once.
        std::vector<Clone> seen;
        for (int f = 1; f <= frames; ++f) {
            Step();
            for (GameObject* root : world->RootObjects()) {
                if (root->name().rfind("Mob", 0) != 0 || known.count(root->InstanceId())) continue;
                known.insert(root->InstanceId());
                // Only the first four characters are kept, so a clone is reported under its
                // template's name, whatever follows it. Clones of one frame come in the order of
                // the root objects.
                seen.push_back({f, root->name().substr(0, 4), root->transform().position().x});
            }
        }
        return seen;
    }
    std::vector<GameObject*> mobs;
    std::vector<game::Spawner*> spawners;
    std::set<std::uint32_t> known;
};

TEST_F(SpawnerTest, RequestsQueueWhileBusyAndComeOutMostRecentFirstOnePerInterval) {
    struct Case {
        const char* name;
        float timer, timerSet;
        int stock;
        std::vector<int> requests;  // all at the start
        std::vector<Clone> expected;
    };
    // Traced for the first row: 179 frames are 2.983 s and 180 are 3 s, so 2.99 runs out in frame
    // 180; 1.99 then takes 120 frames more, giving 300 and 420. Requests 0, 1, 2 leave as 2, 1, 0.
    const Case cases[] = {
        // Delays just short of whole frame counts, so that the frame of each release is exact.
        {"a start-up delay of 3 s, then one every 2 s", 2.99f, 1.99f, 3, {0, 1, 2},
         {{180, "Mob2", 0}, {300, "Mob1", 0}, {420, "Mob0", 0}}},
        // The queue holds two: the third request would have been written past its end.
        {"a full queue drops the request", 2.99f, 1.99f, 2, {0, 1, 2}, {{180, "Mob1", 0}, {300, "Mob0", 0}}},
        {"an idle spawner clones at once; a kind past the list is the last, one below it the first", 0, 2, 3, {7, -2},
         {{1, "Mob2", 0}, {1, "Mob0", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        mobs.clear();
        spawners.clear();
        known.clear();
        Mobs(true);
        game::Spawner& s = MakeSpawner(c.timer, c.timerSet, c.stock);
        for (int r : c.requests) s.Spawn(r);
        // Ten seconds reach well past the last release at frame 420, so a surplus clone would show
        // as well.
        EXPECT_EQ(Run(600), c.expected);
        EXPECT_LE(s.countCall, 0);
        CheckLifecycle();
    }
}

TEST_F(SpawnerTest, TheManagerCountsByTagAndTakesTurnsAmongItsSpawners) {
    struct Case {
        const char* name;
        int spawners;
        int limit;
        bool taggedMobs;
        int alreadyThere;           // objects tagged "Enemy" before the first frame
        std::vector<float> xs;      // spawner of each clone in 10 s, in order
        std::vector<int> countFrames;  // frames at which the limit was found reached
    };
    // Fourth row: the count at frame 60 finds 1 of 2 and spawns, the one at 120 finds 2 and
    // pauses. Each pause plus interval is 180 frames, hence 300 and 480; the next would be 660,
    // after the run.
    const Case cases[] = {
        {"one spawner is always the one", 1, 100, true, 0, std::vector<float>(10, 0.0f), {}},
        {"two spawners strictly alternate", 2, 100, true, 0, {}, {}},
        // Counts at 1 s, then every pause (2 s) plus interval (1 s).
        {"a limit of 0 never spawns and pauses after each count", 1, 0, true, 0, {}, {60, 240, 420, 600}},
        {"the population counts what carries the tag", 1, 2, true, 1, {0}, {120, 300, 480}},
        {"mobs without the tag never stop it", 1, 2, false, 1, std::vector<float>(10, 0.0f), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        engine::Random::InitState(7);
        mobs.clear();
        spawners.clear();
        known.clear();
        Mobs(c.taggedMobs);
        // The tag makes these count as population, while the name keeps Run from taking them for
        // clones.
        for (int i = 0; i < c.alreadyThere; ++i) world->CreateGameObject("Local").SetTag("Enemy");
        GameObject& go = world->CreateGameObject("Manager");
        game::ManagerSpawn& m = *go.AddComponent<game::ManagerSpawn>();
        // With both timers at 0 a spawner is idle and clones at once, so the rhythm seen is the
        // manager's alone.
        for (int i = 0; i < c.spawners; ++i) m.mySpawner.emplace_back(&MakeSpawner(0, 0, 1));
        m.MobLimit = c.limit;
        m.timerSpawn = 0.99f;
        m.timerSpawnSet = 0.99f;
        m.timerOutSet = 1.99f;

        std::vector<float> xs;
        std::vector<int> counts;
        for (int f = 1; f <= 600; ++f) {
            // Read before the step: a pause that is positive only afterwards began in exactly this
            // frame.
            const float pausedBefore = m.timerOut;
            for (const Clone& clone : Run(1)) xs.push_back(clone.x);
            if (pausedBefore <= 0.0f && m.timerOut > 0.0f) counts.push_back(f);
        }
        // Which spawner goes first is left open; what counts is ten clones in 600 frames and no
        // spawner twice running. The row's own xs is not used.
        if (c.spawners == 2) {
            ASSERT_EQ(xs.size(), 10u);
            for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NE(xs[i], xs[i - 1]) << "clone " << i;
        } else {
            EXPECT_EQ(xs, c.xs);
        }
        EXPECT_EQ(counts, c.countFrames);
        CheckLifecycle();
    }
}

} // namespace
