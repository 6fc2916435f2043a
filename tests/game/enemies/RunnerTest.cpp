/*
 * Drives runners along straight Bezier paths, through the leap at a path's end, and out of the
 * stage by knock-out, by an empty link list or by a plain destroy. Each test loads the paths first
 * and then either places runners itself or lets a LaneSpawner do it. The hero stands away from the
 * paths at (50, 0, 50), where it only collects rewards. Timings are counted in frames of 1/60
 * second, so many checks sit a frame or two on either side of an expected moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "EnemyStage.h"
#include "engine/camera/BezierPath.h"
#include "engine/core/Debug.h"
#include "game/enemies/LaneSpawner.h"
#include "game/enemies/Ork.h"
#include "game/enemies/PathOrk.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Three straight 10 m paths along +z: Linked (at the origin) leaps to Plain (at z 20), which has
// no link list and so leads back to its own start; Last (at x 20) has an empty list and ends its
// runners. Meet (at x 40) links to Beyond, whose origin is where Meet ends.
std::string Paths(const std::string& spawner = "") {
    // The same word serves as id, for links in the JSON, and as name, for lookup by the tests. The
    // extra text lands inside the component list after the BezierPath, so it must start with a
    // comma.
    auto path = [](const std::string& id, const std::string& at, const std::string& extra) {
        return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "transform": {"position": )" + at +
               R"(}, "components": [{"type": "BezierPath", "knots": [{"position": [0, 0, 0]}, {"position": [0, 0, 10]}]})" + extra +
               "]},\n";
    };
    return path("Linked", "[0, 0, 0]", R"(, {"type": "PathMisc", "pathLink": [{"object": "Plain"}]})") +
           path("Plain", "[0, 0, 20]", "") + path("Last", "[20, 0, 0]", R"(, {"type": "PathMisc", "pathLink": []})") +
           path("Meet", "[40, 0, 0]", R"(, {"type": "PathMisc", "pathLink": [{"object": "Beyond"}]})") +
           path("Beyond", "[40, 0, 10]", "") + spawner;
}

class RunnerTest : public enemytest::EnemyStage {
protected:
    engine::BezierPath& PathNamed(const std::string& name) const { return *game->Find(name)->GetComponent<engine::BezierPath>(); }
    // A runner on `path` at `speed` (m/s), jumping at 5 m of chord a second.
    game::PathOrk& Runner(const std::string& path, float speed) {
        // The prefab's own speeds are replaced before the first frame runs, which keeps the
        // expected distances independent of the template's values.
        game::PathOrk& runner = *Place("Enemies/Runner", {0, 0, 0}).GetComponent<game::PathOrk>();
        runner.speed = speed;
        runner.jumpspeed = 5.0f;
        runner.PathSet(&PathNamed(path));
        return runner;
    }
    static int Enemies() { return static_cast<int>(GameObject::FindGameObjectsWithTag("Enemy").size()); }
};

TEST_F(RunnerTest, ARunnerFollowsItsPathByDistanceAtASteadySpeed) {
    Load(Paths(), {50, 0, 50});
    game::PathOrk& runner = Runner("Linked", 3.0f);
    const engine::BezierPath& path = PathNamed("Linked");
    Frames(2);
    // Three seconds at 3 m/s plus the two frames above make 9.1 m, so the runner stays short of
    // the path's end at 10 m and never jumps.
    for (int second = 1; second <= 3; ++second) {
        SCOPED_TRACE(second);
        Seconds(1.0f);
        EXPECT_NEAR(runner.travelDistance, 3.0f * (static_cast<float>(second) + 2.0f / 60.0f), 1e-3f);
        // Its body moved there at this frame's physics step, a frame's run behind.
        const Vector3 at = path.PointAtDistance(runner.travelDistance - 3.0f / 60.0f);
        EXPECT_LT(Vector3::Distance(runner.transform().position(), at), 1e-3f);
        EXPECT_TRUE(runner.transform().rotation() == path.RotationAtDistance(runner.travelDistance - 3.0f / 60.0f));
        EXPECT_FALSE(runner.jumping);
    }
}

TEST_F(RunnerTest, AtItsPathsEndARunnerLeapsInAnArcToALinkedPathOrBackToItsOwnStart) {
    struct Case {
        const char* from;
        const char* to;  // where it lands and runs on
    };
    for (const Case c : {Case{"Linked", "Plain"}, Case{"Plain", "Plain"}}) {
        SCOPED_TRACE(c.from);
        Restart();
        Load(Paths(), {50, 0, 50});
        game::PathOrk& runner = Runner(c.from, 6.0f);
        const engine::BezierPath& from = PathNamed(c.from);
        float before = 0.0f;
        // The distance is kept from before each frame, so the last step can be shown to have
        // crossed the path's length and not merely lie beyond it.
        while (!runner.jumping) {
            before = runner.travelDistance;
            Frames(1);
        }
        // It leaves on the first frame its distance passes the length.
        EXPECT_LE(before, from.PathLength());
        EXPECT_GT(runner.travelDistance, from.PathLength());
        const Vector3 takeOff = runner.pointJump0;
        const Vector3 landing = PathNamed(c.to).transform().position();
        EXPECT_TRUE(runner.pointJump1 == landing);
        EXPECT_TRUE(runner.myPath == &PathNamed(c.to));
        // Despite its name, jumptimeSet holds the chord's length in metres. Both cases span about
        // 10 m, which at a jumpspeed of 5 gives a leap of 2 seconds.
        EXPECT_NEAR(runner.jumptimeSet, Vector3::Distance(takeOff, landing), 1e-4f);

        int frames = 0;
        float highest = 0.0f;
        while (runner.jumping && frames < 600) {
            Frames(1);
            ++frames;
            highest = std::max(highest, runner.transform().position().y);
        }
        // A leap can only end on a whole frame, hence the tolerance of one and a half frames.
        EXPECT_NEAR(static_cast<float>(frames) / 60.0f, runner.jumptimeSet / runner.jumpspeed, 1.5f / 60.0f);
        EXPECT_NEAR(highest, 2.5f, 0.01f) << "5 m control point: 2.5 m above the chord's middle";
        EXPECT_TRUE(runner.transform().position() == landing);
        EXPECT_TRUE(runner.Moving);
        // The distance restarts from 0 on the new path; the two frames below show that the runner
        // really moves on.
        EXPECT_FLOAT_EQ(runner.travelDistance, 0.0f);
        Frames(2);
        EXPECT_GT(runner.travelDistance, 0.0f);
    }
}

TEST_F(RunnerTest, TenMetresAtFiveMetresASecondTakeTwoSecondsAndPeakHalfway) {
    Load(Paths(), {50, 0, 50});
    game::PathOrk& runner = Runner("Linked", 0.0f);  // a runner of speed 0 never reaches its end
    Seconds(1.0f);
    EXPECT_FALSE(runner.jumping);
    // Put at the path's end by hand, since a speed of 0 would never bring it there. The leap to
    // Plain's start at z 20 is then exactly 10 m.
    runner.transform().SetPosition({0, 0, 10});
    runner.JumpToPath();
    Seconds(1.0f);
    EXPECT_LT(Vector3::Distance(runner.transform().position(), {0, 2.5f, 15}), 1e-3f);
    // Together with the second above this makes 119 of the 120 frames, so the runner is still in
    // the air. The two frames that follow carry it past the end.
    Seconds(1.0f - 1.0f / 60.0f);
    EXPECT_TRUE(runner.jumping);
    Frames(2);
    EXPECT_FALSE(runner.jumping);
    EXPECT_TRUE(runner.transform().position() == Vector3(0, 0, 20));
}

TEST_F(RunnerTest, AJumpOfZeroLengthLandsAtOnceOnTheLandingPoint) {
    Load(Paths(), {50, 0, 50});
    game::PathOrk& runner = Runner("Meet", 0.0f);
    Frames(1);
    runner.transform().SetPosition({40, 0, 10});  // Beyond's origin
    runner.JumpToPath();
    // The chord is 0 here, so progress worked out as a share of it would be 0 / 0.
    EXPECT_FLOAT_EQ(runner.jumptimeSet, 0.0f);
    Frames(1);
    EXPECT_FALSE(runner.jumping);
    EXPECT_TRUE(runner.Moving);
    const Vector3 at = runner.transform().position();
    // A position of NaN compares unequal to everything, so this also catches a division by the
    // zero length.
    EXPECT_TRUE(at == Vector3(40, 0, 10)) << at.x << " " << at.y << " " << at.z;
}

TEST_F(RunnerTest, AnEmptyLinkListEndsTheRunnerAndAMissingPathIsToldOnce) {
    Load(Paths(), {50, 0, 50});
    // At 8 m/s the 10 m path takes 1.25 seconds: the runner must exist after 1 second and be gone
    // after 1.5.
    game::PathOrk& runner = Runner("Last", 8.0f);
    const engine::Handle<GameObject> object(&runner.gameObject());
    Seconds(1.0f);
    EXPECT_TRUE(object);
    Seconds(0.5f);
    EXPECT_FALSE(object);

    // This runner is never given a path. It must stay where it was placed and say so in the log.
    game::PathOrk& lost = *Place("Enemies/Runner", {3, 0, 3}).GetComponent<game::PathOrk>();
    Seconds(1.0f);
    EXPECT_FALSE(lost.Moving);
    EXPECT_TRUE(lost.transform().position() == Vector3(3, 0, 3));
    EXPECT_TRUE(engine::Debug::Contains("has no path"));
}

TEST_F(RunnerTest, ARunnerTakesEachOfFiveLanesAndIsKnockedOutInOnePiece) {
    Load(Paths(), {50, 0, 50});
    // A fixed seed makes the 40 lane draws the same on every run, so the check that all five lanes
    // turn up cannot pass or fail by chance.
    engine::Random::InitState(7);
    std::set<int> lanes;
    for (int i = 0; i < 40; ++i) {
        game::Ork& body = *Runner("Linked", 1.0f).myOrk;
        Frames(1);
        // The lane is the body's sideways offset from its parent, a whole number from -2 to 2; the
        // parent itself keeps to the path.
        const float x = body.transform().localPosition().x;
        EXPECT_FLOAT_EQ(x, std::round(x));
        lanes.insert(static_cast<int>(x));
        EXPECT_TRUE(body.mymesh);
        EXPECT_FLOAT_EQ(body.health, body.healthMax);
        body.FreeUp();
    }
    EXPECT_EQ(lanes, (std::set<int>{-2, -1, 0, 1, 2}));
    Frames(1);
    EXPECT_EQ(Enemies(), 0);

    game::Ork& body = *Runner("Linked", 1.0f).myOrk;
    // The body is a child of the runner, so the handle is taken on the parent to see that the
    // whole runner goes, not only the part that was hit.
    const engine::Handle<GameObject> root(&body.transform().parent()->gameObject());
    Frames(1);
    player->ShadowVeil = true;
    // Starts the veil's timer at 1, so that the 5 expected below can only come from the knock-out.
    player->timerShadow = player->timerShadowSet = 1.0f;
    body.Hurt(4.0f, {0, 0, 30});
    EXPECT_FLOAT_EQ(player->power, 0.0f);
    body.Hurt(6.0f, Vector3::zero);  // exactly 0 left
    body.Hurt(6.0f, Vector3::zero);  // ignored
    EXPECT_FLOAT_EQ(player->power, body.Value);
    EXPECT_FLOAT_EQ(player->timerShadow, 5.0f) << "the knock-out counts as the hero's kill";
    Frames(1);
    EXPECT_FALSE(root) << "the whole runner goes at once";
    // The ignored third hit must not be tallied as a second knock-out.
    EXPECT_EQ(game::CombatTally::kinds().at("Ork").knockedOut, 1);
}

TEST_F(RunnerTest, ALaneSpawnerKeepsTheStageAtItsEnemyLimit) {
    const std::string spawner = R"({"name": "Spawner", "components": [{"type": "LaneSpawner",
        "Path": [{"object": "Linked"}], "Peon": [{"template": "Enemies/Runner"}], "maxPeons": 3, "timerSet": 1, "timer": 0.5}]},
)";
    Load(Paths(spawner), {50, 0, 50});
    game::LaneSpawner& lanes = *game->FindComponent<game::LaneSpawner>("Spawner");
    // The first firing is due at 0.5 seconds, or 30 frames. This runs 27 frames and the next call
    // 6 more, one check on each side of it.
    Seconds(0.45f);
    EXPECT_EQ(Enemies(), 0);
    Seconds(0.1f);
    ASSERT_EQ(Enemies(), 1);
    EXPECT_TRUE(GameObject::FindWithTag("Enemy")->GetComponent<game::PathOrk>()->myPath == &PathNamed("Linked"));
    // Firings come every second after the first, more than enough to pass the limit of 3 if it
    // were not kept.
    Seconds(5.0f);
    EXPECT_EQ(Enemies(), 3);

    // One goes: the next firing, not the next frame, brings another.
    const float untilFiring = lanes.timer;
    engine::Destroy(GameObject::FindWithTag("Enemy"));
    Frames(1);
    EXPECT_EQ(Enemies(), 2);
    // With the frame already run after the removal, this stops one frame short of the firing; the
    // last two frames then go one past it.
    Seconds(untilFiring - 2.0f / 60.0f);
    EXPECT_EQ(Enemies(), 2);
    Seconds(2.0f / 60.0f);
    EXPECT_EQ(Enemies(), 3);
}

} // namespace
