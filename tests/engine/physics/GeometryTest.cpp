/*
 * Checks the ray casts, sweeps, separations and quick rejection tests for spheres, capsules and
 * boxes. Answers are compared with values worked out by hand, with a slow march in small steps, or
 * with a second route to the same result over many random shapes. Casts take the still shape
 * first, then what moves, a direction and a greatest distance, and fill in a hit; a sweep can also
 * report that it began inside. Directions have unit length, so hit distances can be read as metres
 * travelled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "engine/physics/Geometry.h"

namespace {

using namespace engine;
using namespace engine::physics;

// Turned about all three axes, so a box with this rotation has no face square to a world axis.
const Quaternion kTilt = Quaternion::Euler(30, 20, 10);

// The closed forms against the same question asked the slow way: marching a mover in tiny steps
// until it first comes within reach.
TEST(GeometryTest, SweepsMeetWhereAMarchingMoverFirstTouches) {
    // A box is its centre, its rotation and its half sizes, so this one measures 2 by 1 by 4.
    const Box tilted{{0, 0, 5}, kTilt, {1, 0.5f, 2}};
    const Box yawed{{0, 0, 5}, Quaternion::Euler(0, 30, 0), {1, 0.5f, 2}};  // the closed form
    const Capsule ground{{-3, -1, 0}, {3, -1, 9}, 0.25f};
    // The gap is zero or below once the shapes touch or overlap, which is what ends the march.
    auto gap = [&](int target, const Capsule& m) {
        return target == 0 ? Separate(m, tilted).distance : target == 1 ? Separate(m, yawed).distance : Separate(m, ground).distance;
    };
    auto cast = [&](int target, const Capsule& m, const Vector3& dir, PathHit& hit) {
        return target == 0 ? CapsuleCast(tilted, m, dir, 20, hit) : target == 1 ? CapsuleCast(yawed, m, dir, 20, hit)
                                                                                : CapsuleCast(ground, m, dir, 20, hit);
    };
    // Counts real hits, since a sweep and a march that both miss would agree without testing any
    // distance.
    int hits = 0;
    struct Case {
        const char* name;
        Capsule mover;
        Vector3 dir;
    } cases[] = {
        {"upright at an upright box", {{0.3f, -0.5f, 0}, {0.3f, 0.5f, 0}, 0.5f}, {0, 0, 1}},
        {"tilted towards its edge", {{1.2f, -0.2f, 0}, {1.6f, 0.9f, 0}, 0.3f}, Vector3(0.1f, 0.05f, 1).Normalized()},
        {"a ball", {{0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}, 0.4f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        for (int target = 0; target < 3; ++target) {
            SCOPED_TRACE(std::string(c.name) + " against target " + std::to_string(target));
            PathHit hit;
            const bool found = cast(target, c.mover, c.dir, hit);
            hits += found;
            Capsule m = c.mover;
            // Stays at -1 when the march covers the whole 20 m without touching, which must match
            // a sweep that finds nothing.
            float marched = -1;
            for (float t = 0; t < 20; t += 0.001f) {
                if (gap(target, m) <= 0) {
                    marched = t;
                    break;
                }
                m.a += c.dir * 0.001f;
                m.b += c.dir * 0.001f;
            }
            ASSERT_EQ(found, marched >= 0);
            if (found) {
                // The march overshoots the contact by up to one step of 0.001 and adds up
                // rounding, hence a tolerance of three steps.
                EXPECT_NEAR(hit.distance, marched, 0.003f);
            }
        }
    }
    EXPECT_GE(hits, 6);
}

TEST(GeometryTest, RaysHitTheNearSideAndNeverFromInside) {
    const Box box{{0, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 1, 1}};
    PathHit hit;
    ASSERT_TRUE(Raycast(box, {0, 0, -5}, {0, 0, 1}, 10, hit));
    // Turned by 45 degrees, the box shows the ray an upright edge sqrt(2) from its centre, so the
    // hit is at about 3.586. The cast limited to 3 below therefore falls short.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(Raycast(box, {0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_FALSE(Raycast(box, {0, 0, -5}, {0, 0, 1}, 3, hit));

    const Capsule cap{{0, -1, 3}, {0, 1, 3}, 0.5f};
    ASSERT_TRUE(Raycast(cap, {0, 0, 0}, {0, 0, 1}, 10, hit));
    // The capsule's axis is 3 ahead and its radius 0.5, so the side is met at 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    ASSERT_TRUE(Raycast(cap, {0, 5, 3}, {0, -1, 0}, 10, hit));  // onto the top cap
    // The axis ends at y = 1 and the cap adds 0.5, so a ray from y = 5 travels 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

// A ray or a sweep that starts inside a shape, or heads away from it, does not hit it; a sweep
// says when it started inside, for callers that must not pass through.
TEST(GeometryTest, RaysAndSweepsFromInsideOrHeadingAwayMissAndSaySo) {
    const Sphere ball{{0, 0, 0}, 1};
    // The cap reaches up to y = 1.5, so the ray that starts at y = 1.3 is inside the rounded end,
    // beyond the axis.
    const Capsule pole{{0, -1, 0}, {0, 1, 0}, 0.5f};
    const Box crate{{0, 0, 0}, kTilt, {1, 1, 1}};
    const Sphere mover0{{0, 0, 0}, 0.2f}, beside{{2, 0, 0}, 0.2f};
    const Capsule moverIn{{0, -0.2f, 0}, {0, 0.2f, 0}, 0.2f};
    PathHit hit;
    struct Case {
        const char* name;
        std::function<bool(bool& inside)> cast;  // true when it hit; `inside` as the sweep said
        bool inside;
    } cases[] = {
        {"ray from the ball's centre", [&](bool&) { return Raycast(ball, {0, 0.5f, 0}, {0, 0, 1}, 10, hit); }, false},
        {"ray from inside the pole's side", [&](bool&) { return Raycast(pole, {0.2f, 0, 0}, {1, 0, 0}, 10, hit); }, false},
        {"ray from inside the pole's cap", [&](bool&) { return Raycast(pole, {0, 1.3f, 0}, {0, 1, 0}, 10, hit); }, false},
        {"ray from beside the pole, away from it", [&](bool&) { return Raycast(pole, {2, 0, 0}, {1, 0, 0}, 10, hit); }, false},
        {"ray from beside the ball, away from it", [&](bool&) { return Raycast(ball, {2, 0, 0}, {1, 0, 0}, 10, hit); }, false},
        {"ball swept from inside the ball", [&](bool& in) { return SphereCast(ball, mover0, {1, 0, 0}, 10, hit, &in); }, true},
        {"ball swept from inside the pole", [&](bool& in) { return SphereCast(pole, mover0, {1, 0, 0}, 10, hit, &in); }, true},
        {"ball swept from inside the crate", [&](bool& in) { return SphereCast(crate, mover0, {1, 0, 0}, 10, hit, &in); }, true},
        {"capsule swept from inside the crate", [&](bool& in) { return CapsuleCast(crate, moverIn, {1, 0, 0}, 10, hit, &in); }, true},
        {"ball swept away from the pole", [&](bool& in) { return SphereCast(pole, beside, {1, 0, 0}, 10, hit, &in); }, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a sweep that leaves the flag unwritten
        // fails, also where false is expected.
        bool inside = !c.inside;
        EXPECT_FALSE(c.cast(inside)) << c.name;
        // Rays have no inside flag to set, so the check goes by the case's name: a new sweep case
        // needs "swept" in its name to have its flag compared.
        if (std::string(c.name).find("swept") != std::string::npos) {
            EXPECT_EQ(inside, c.inside) << c.name;
        }
    }
}

TEST(GeometryTest, SeparationsSignTheGapAndPointAway) {
    const Box box{{0, 0, 0}, kTilt, {1, 1, 1}};
    const Vector3 out = kTilt * Vector3(0, 3, 0);
    Separation s = Separate(Sphere{out, 0.5f}, box);
    // The centre is 3 out along the box's own up axis; less 1 for the half size and 0.5 for the
    // radius leaves 1.5. The normal points from the box to the sphere.
    EXPECT_NEAR(s.distance, 1.5f, 1e-4f);
    EXPECT_LT((s.normal - kTilt * Vector3::up).magnitude(), 1e-4f);
    s = Separate(Capsule{kTilt * Vector3(-3, 0.8f, 0), kTilt * Vector3(3, 0.8f, 0), 0.5f}, box);  // lies in it
    // The capsule's axis runs 0.2 below the top face, and its radius adds 0.5 to the depth.
    EXPECT_NEAR(s.distance, -0.7f, 1e-3f);
    // The centres are 2.05 apart and the half sizes add up to 2, so the gap is 0.05: within 0.1
    // but not within 0.01.
    EXPECT_TRUE(Near(Box{{2.05f, 0, 0}, Quaternion::identity, {1, 1, 1}}, Box{{0, 0, 0}, Quaternion::identity, {1, 1, 1}}, 0.1f));
    EXPECT_FALSE(Near(Box{{2.05f, 0, 0}, Quaternion::identity, {1, 1, 1}}, Box{{0, 0, 0}, Quaternion::identity, {1, 1, 1}}, 0.01f));
}

// The shortcuts the step and the movers take, each against the full test it stands in for, over
// many shapes near each other: the gap alone is the separation's distance; the gap across is
// never above it; a cast ruled out across finds nothing; a box not turned at all meets every
// shape as the same box turned by the identity the long way (w = -1) does.
TEST(GeometryTest, ShortcutsAgreeWithTheFullTests) {
    // The fixed seed repeats the same sequence, so the traced index leads back to a failing set of
    // shapes.
    std::mt19937 random(7);
    auto in = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto near = [&] { return Vector3(in(-2, 2), in(-2, 2), in(-2, 2)); };
    auto upright = [&](const Vector3& at) {
        const float half = in(0, 1);
        return Capsule{at - Vector3(0, half, 0), at + Vector3(0, half, 0), in(0.1f, 0.8f)};
    };
    const Quaternion turns[] = {Quaternion::identity, kTilt, Quaternion::Euler(0, 30, 0)};
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        const Vector3 half(in(0.1f, 2), in(0.1f, 2), in(0.1f, 2));
        const Box box{near(), turns[i % 3], half};
        const Sphere ball{near(), in(0.1f, 1)};
        const Capsule pole = upright(near());
        const Capsule slanted{near(), near(), in(0.1f, 0.5f)};
        // Compared exactly, without a tolerance: the gap must be the same number as the full
        // separation, not just close to it.
        EXPECT_EQ(Gap(ball, box), Separate(ball, box).distance);
        EXPECT_EQ(Gap(pole, box), Separate(pole, box).distance);
        EXPECT_EQ(Gap(slanted, box), Separate(slanted, box).distance);

        const Capsule other = upright(near());
        // Takes one point of each axis and the summed radii. One point will do because these
        // capsules are upright, so their whole axis shares the same x and z.
        EXPECT_LE(GapAcrossBelow(pole.a, other.a, pole.radius + other.radius), Separate(pole, other).distance);
        EXPECT_LE(GapAcrossBelow(ball.center, pole.a, ball.radius + pole.radius), Separate(ball, pole).distance);

        const float a = in(0, 6.2831853f);
        const Vector3 dirs[] = {{std::cos(a), 0, std::sin(a)}, {0, -1, 0}, {0, 1, 0}, Vector3(std::cos(a), -0.5f, std::sin(a)).Normalized()};
        for (const Vector3& dir : dirs) {
            PathHit hit;
            bool inside = false;
            for (const float distance : {0.05f, 0.5f, 5.0f}) {
                // The promise runs one way: true must mean that the sweep finds nothing and does
                // not start inside, while false promises nothing and is skipped.
                if (!UprightCastMisses(other, pole, dir, distance)) continue;
                EXPECT_FALSE(CapsuleCast(other, pole, dir, distance, hit, &inside)) << distance;
                EXPECT_FALSE(inside) << distance;
            }
            // Only every third box has the identity rotation, and only that one can be compared
            // with its twin.
            if (i % 3 != 0) continue;
            // A quaternion and its negative are the same rotation, so this box fills the same
            // space although its w differs from the identity's.
            const Box longWay{box.center, {0, 0, 0, -1}, box.half};
            PathHit shortHit, longHit;
            bool shortIn = false, longIn = false;
            ASSERT_EQ(CapsuleCast(box, pole, dir, 5, shortHit, &shortIn), CapsuleCast(longWay, pole, dir, 5, longHit, &longIn));
            EXPECT_EQ(shortIn, longIn);
            // Compared after misses too, so both routes must also leave their hits alike when
            // nothing is found.
            EXPECT_EQ(shortHit.distance, longHit.distance);
            EXPECT_EQ(shortHit.normal.x, longHit.normal.x);
            EXPECT_EQ(shortHit.normal.y, longHit.normal.y);
            EXPECT_EQ(shortHit.normal.z, longHit.normal.z);
            ASSERT_EQ(SphereCast(box, ball, dir, 5, shortHit, &shortIn), SphereCast(longWay, ball, dir, 5, longHit, &longIn));
            EXPECT_EQ(shortIn, longIn);
            EXPECT_EQ(shortHit.distance, longHit.distance);
            ASSERT_EQ(Raycast(box, ball.center, dir, 5, shortHit), Raycast(longWay, ball.center, dir, 5, longHit));
            EXPECT_EQ(shortHit.distance, longHit.distance);
            EXPECT_EQ(Separate(pole, box).distance, Separate(pole, longWay).distance);
            EXPECT_EQ(Separate(ball, box).distance, Separate(ball, longWay).distance);
        }
    }
}

} // namespace
