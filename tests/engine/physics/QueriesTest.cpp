/*
 * Builds a small scene of colliders and asks the physics world rays, sphere casts, overlaps and
 * checks whose answers follow from the shapes' sizes, places and layers. The fixture lays out the
 * common scene before each test, and hits are turned into object names so that answers compare as
 * text. Two tests then add colliders of their own and move or resize them, calling Step before
 * they ask again, because a change reaches the queries with the next physics step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixture.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::Vector3;

// Ground (top at y = 0), a wall at z = 5, an enemy capsule at x = 5 and a pickup trigger ball at
// x = -5, all standing on the ground.
class QueriesTest : public physicstest::PhysicsTest {
protected:
    // The last number given to Object is the layer, and the masks in the tests depend on it:
    // ground 8, wall 0, enemy 9, pickup 10. The expected distances depend on the sizes here: the
    // wall, 0.5 thick about z = 5, has its near face at z = 4.75.
    void SetUp() override {
        PhysicsTest::SetUp();
        Box(Object("ground", {0, -0.5f, 0}, 8), {40, 1, 40});
        Box(Object("wall", {0, 1, 5}, 0), {4, 2, 0.5f});
        auto& enemy = Object("enemy", {5, 1, 0}, 9);
        Rejoined(*enemy.AddComponent<engine::CapsuleCollider>());
        Ball(Object("pickup", {-5, 1, 0}, 10), 0.5f, true);
    }
    static std::string NameOf(const RaycastHit& hit) { return hit.collider ? hit.collider->gameObject().name() : "nothing"; }
    // Joins the names with commas in the order the query returned them, so an expected
    // "ground,enemy" also fixes that order. An empty result gives an empty string, which is how
    // the cases say that nothing was found.
    static std::string Names(const std::vector<engine::Handle<engine::Collider>>& found) {
        std::string names;
        for (const auto& c : found) names += (names.empty() ? "" : ",") + c->gameObject().name();
        return names;
    }
};

TEST_F(QueriesTest, EachQueryFindsItsTargetUnlessTheMaskLeavesItOut) {
    const LayerMask all = Physics::AllLayers;
    // Each of these masks is every layer but one: bit 8 set, then inverted, leaves the ground out.
    // Joining two with & leaves both layers out.
    const LayerMask noGround = ~LayerMask(1u << 8);
    const LayerMask noEnemy = ~LayerMask(1u << 9);
    const LayerMask noPickup = ~LayerMask(1u << 10);
    RaycastHit hit;
    // Box queries take half extents: the long box reaches 2.5 m each way from (1, 3) in x and z.
    // Turned by -45 degrees its far end is near x = -0.77, z = 4.77, inside the wall's x range of
    // -2 to 2 and past its face at 4.75. Turned by 45 degrees the end is near x = 2.77 and passes
    // beside the wall.
    struct Case {
        const char* name;
        // All ray and sweep cases write to the one `hit` captured by reference. They read it only
        // when the query returned true, so a miss can't report the name left by an earlier case.
        std::function<std::string()> ask;
        // The near misses come from plain distances. The sphere at (2.25, 4.5) in x and z is about
        // 0.354 m from the wall's corner at (2, 4.75), so with a radius of 0.3 it stays 5 cm
        // short.
        std::string expected;
    } cases[] = {
        {"ray down onto the ground", [&] { return Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit, 10, all) ? NameOf(hit) : "nothing"; }, "ground"},
        {"ray down, ground masked out", [&] { return Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit, 10, noGround) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"ray at the wall", [&] { return Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10, all) ? NameOf(hit) : "nothing"; }, "wall"},
        {"ray too short for the wall", [&] { return Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 4, all) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"ray meets a trigger", [&] { return Physics::Raycast({0, 1, 0}, {-1, 0, 0}, hit, 10, all) ? NameOf(hit) : "nothing"; }, "pickup"},
        {"ray told to ignore triggers",
         [&] { return Physics::Raycast({0, 1, 0}, {-1, 0, 0}, hit, 10, all, QueryTriggers::Ignore) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"ray from inside the wall", [&] { return Physics::Raycast({0, 1, 5}, {0, 0, 1}, hit, 10, all) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"sphere cast at the enemy", [&] { return Physics::SphereCast({0, 1, 0}, 1, {1, 0, 0}, hit, 10, all) ? NameOf(hit) : "nothing"; }, "enemy"},
        {"sphere cast, enemy masked out",
         [&] { return Physics::SphereCast({0, 1, 0}, 1, {1, 0, 0}, hit, 10, noEnemy & noGround) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"overlap sphere", [&] { return Names(Physics::OverlapSphere({-4.6f, 1, 0}, 0.5f, all)); }, "pickup"},
        {"overlap sphere, pickup masked out", [&] { return Names(Physics::OverlapSphere({-4.6f, 1, 0}, 0.5f, noPickup)); }, ""},
        {"check sphere on the ground", [&] { return Physics::CheckSphere({0, 0.2f, 0}, 0.5f, all) ? "yes" : "no"; }, "yes"},
        {"check sphere, ground masked out", [&] { return Physics::CheckSphere({0, 0.2f, 0}, 0.5f, noGround) ? "yes" : "no"; }, "no"},
        {"overlap box across the ground and the enemy", [&] { return Names(Physics::OverlapBox({5, 0, 0}, {1, 0.5f, 1})); }, "ground,enemy"},
        {"a long box turned to reach the wall",
         [&] { return Names(Physics::OverlapBox({1, 1, 3}, {0.2f, 0.2f, 2.5f}, engine::Quaternion::Euler(0, -45, 0), noGround)); },
         "wall"},
        {"the same box turned the other way",
         [&] { return Names(Physics::OverlapBox({1, 1, 3}, {0.2f, 0.2f, 2.5f}, engine::Quaternion::Euler(0, 45, 0), noGround)); }, ""},
        {"check box, enemy masked out", [&] { return Physics::CheckBox({5, 1, 0}, {0.2f, 0.2f, 0.2f}, {}, noEnemy) ? "yes" : "no"; }, "no"},
        // Overlaps are exact: a shape 1 cm into another counts, one 2 cm short does not.
        {"overlap sphere 1 cm into the wall", [&] { return Names(Physics::OverlapSphere({0, 1, 4.26f}, 0.5f, noGround)); }, "wall"},
        {"overlap sphere 2 cm short of the wall", [&] { return Names(Physics::OverlapSphere({0, 1, 4.23f}, 0.5f, noGround)); }, ""},
        {"check box 2 cm short of the enemy", [&] { return Physics::CheckBox({3.98f, 1, 0}, {0.5f, 0.5f, 0.5f}, {}, noGround) ? "yes" : "no"; }, "no"},
        {"overlap sphere by the wall's corner, 5 cm off it", [&] { return Names(Physics::OverlapSphere({2.25f, 1, 4.5f}, 0.3f, noGround)); }, ""},
        {"check box by the enemy's shoulder, 7 cm off it", [&] { return Physics::CheckBox({4.35f, 2.05f, 0}, {0.2f, 0.2f, 0.2f}, {}, noGround) ? "yes" : "no"; }, "no"},
        {"check box 1 cm into the enemy", [&] { return Physics::CheckBox({4.01f, 1, 0}, {0.5f, 0.5f, 0.5f}, {}, noGround) ? "yes" : "no"; }, "yes"},
        // Rays and sweeps from inside a shape do not hit it (they look for what lies beyond).
        {"ray from inside the enemy", [&] { return Physics::Raycast({5, 1, 0}, {1, 0, 0}, hit, 10, noGround) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"ray from beside the enemy, away from it",
         [&] { return Physics::Raycast({4, 1, 0}, {-1, 0, 0}, hit, 10, noGround & noPickup) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"ray from inside the pickup", [&] { return Physics::Raycast({-5, 1, 0}, {-1, 0, 0}, hit, 10, noGround) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"sphere cast from inside the wall",
         [&] { return Physics::SphereCast({0, 1, 5}, 0.2f, {0, 0, 1}, hit, 10, noGround) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"sphere cast from inside the enemy",
         [&] { return Physics::SphereCast({5, 1, 0}, 0.2f, {1, 0, 0}, hit, 10, noGround) ? NameOf(hit) : "nothing"; }, "nothing"},
        {"sphere cast from inside the pickup",
         [&] { return Physics::SphereCast({-5, 1, 0}, 0.2f, {-1, 0, 0}, hit, 10, noGround) ? NameOf(hit) : "nothing"; }, "nothing"},
    };
    // EXPECT rather than ASSERT, so that one wrong answer doesn't hide those of the cases after
    // it.
    for (const Case& c : cases) EXPECT_EQ(c.ask(), c.expected) << c.name;

    // The distance is how far the sphere's centre travels, while the point lies on the surface
    // that was hit. The normal faces back along the cast, hence -1 for a cast along +x.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 1, {1, 0, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);  // the capsule's side at x = 4.5, less the radius
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

// A collider's centre and size place its shape: a ball whose centre is raised, and a box made
// larger by code, are hit where they are from the next step on.
TEST_F(QueriesTest, ACollidersCentreAndANewSizeAreWhereQueriesFindIt) {
    auto& lamp = Object("lamp", {0, 0, -8});
    auto& ball = Ball(lamp, 0.5f);
    // The centre is an offset from the object, so the ball's middle is at (0, 3, -8). A ray at y =
    // 3 from z = -12 meets its near side at z = -8.5, after 3.5 m.
    ball.center = {0, 3, 0};
    Rejoined(ball);
    auto& crate = Object("crate", {0, 1, -15});
    auto& box = Box(crate, {1, 1, 1});
    Step();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, -12}, {0, 0, 1}, hit, 8, ~LayerMask(1u << 8))) << "nothing at its object's own height";
    ASSERT_TRUE(Physics::Raycast({0, 3, -12}, {0, 0, 1}, hit, 8));
    EXPECT_EQ(NameOf(hit), "lamp");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // At y = 1 this ray passes below the lamp's ball, which starts at y = 2.5, and goes on to the
    // crate's face at z = -14.5.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, -1}, hit, 20, ~LayerMask(1u << 8)));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    // The box grows about its centre: half its depth goes from 0.5 to 1.5, which brings the near
    // face from z = -14.5 to z = -13.5. The Step below has to come before the ray, or the old face
    // could still answer.
    box.size = {1, 1, 3};
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, -1}, hit, 20, ~LayerMask(1u << 8)));
    EXPECT_EQ(NameOf(hit), "crate");
    EXPECT_NEAR(hit.distance, 13.5f, 1e-3f) << "the crate's new near face";
}

// Colliders moved by code are where queries see them from the next physics step on.
TEST_F(QueriesTest, AMoveByCodeIsSeenByTheNextStep) {
    auto& crate = Object("crate", {0, 1, -5});
    Box(crate, {1, 1, 1});
    // Lets the physics world take the crate in at its first place, so that the second Step has a
    // real move to pass on and not just a first placement.
    Step();
    crate.transform().SetPosition({0, 1, 2});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "crate");
    // The crate now spans z = 1.5 to 2.5 and so stands in front of the wall, which the same ray
    // would otherwise reach at 4.75.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

} // namespace
