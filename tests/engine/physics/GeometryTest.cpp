#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/Geometry.h"

namespace {

using namespace engine;
using namespace engine::physics;

const Quaternion kTilt = Quaternion::Euler(30, 20, 10);

// The closed forms against the same question asked the slow way: marching a mover in tiny steps
// until it first comes within reach.
TEST(GeometryTest, SweepsMeetWhereAMarchingMoverFirstTouches) {
    const Box tilted{{0, 0, 5}, kTilt, {1, 0.5f, 2}};
    const Box yawed{{0, 0, 5}, Quaternion::Euler(0, 30, 0), {1, 0.5f, 2}};  // the closed form
    const Capsule ground{{-3, -1, 0}, {3, -1, 9}, 0.25f};
    auto gap = [&](int target, const Capsule& m) {
        return target == 0 ? Separate(m, tilted).distance : target == 1 ? Separate(m, yawed).distance : Separate(m, ground).distance;
    };
    auto cast = [&](int target, const Capsule& m, const Vector3& dir, PathHit& hit) {
        return target == 0 ? CapsuleCast(tilted, m, dir, 20, hit) : target == 1 ? CapsuleCast(yawed, m, dir, 20, hit)
                                                                                : CapsuleCast(ground, m, dir, 20, hit);
    };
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
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(Raycast(box, {0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_FALSE(Raycast(box, {0, 0, -5}, {0, 0, 1}, 3, hit));

    const Capsule cap{{0, -1, 3}, {0, 1, 3}, 0.5f};
    ASSERT_TRUE(Raycast(cap, {0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    ASSERT_TRUE(Raycast(cap, {0, 5, 3}, {0, -1, 0}, 10, hit));  // onto the top cap
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

// A ray or a sweep that starts inside a shape, or heads away from it, does not hit it; a sweep
// says when it started inside, for callers that must not pass through.
TEST(GeometryTest, RaysAndSweepsFromInsideOrHeadingAwayMissAndSaySo) {
    const Sphere ball{{0, 0, 0}, 1};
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
        bool inside = !c.inside;
        EXPECT_FALSE(c.cast(inside)) << c.name;
        if (std::string(c.name).find("swept") != std::string::npos) {
            EXPECT_EQ(inside, c.inside) << c.name;
        }
    }
}

TEST(GeometryTest, SeparationsSignTheGapAndPointAway) {
    const Box box{{0, 0, 0}, kTilt, {1, 1, 1}};
    const Vector3 out = kTilt * Vector3(0, 3, 0);
    Separation s = Separate(Sphere{out, 0.5f}, box);
    EXPECT_NEAR(s.distance, 1.5f, 1e-4f);
    EXPECT_LT((s.normal - kTilt * Vector3::up).magnitude(), 1e-4f);
    s = Separate(Capsule{kTilt * Vector3(-3, 0.8f, 0), kTilt * Vector3(3, 0.8f, 0), 0.5f}, box);  // lies in it
    EXPECT_NEAR(s.distance, -0.7f, 1e-3f);
    EXPECT_TRUE(Near(Box{{2.05f, 0, 0}, Quaternion::identity, {1, 1, 1}}, Box{{0, 0, 0}, Quaternion::identity, {1, 1, 1}}, 0.1f));
    EXPECT_FALSE(Near(Box{{2.05f, 0, 0}, Quaternion::identity, {1, 1, 1}}, Box{{0, 0, 0}, Quaternion::identity, {1, 1, 1}}, 0.01f));
}

} // namespace
