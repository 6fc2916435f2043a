/*
 * Drives virtual cameras without a window and compares positions, headings and path lengths with
 * values worked out by hand. The fixture builds a small world in which FollowCamera and
 * OrbitCamera compute poses about one target, and the CameraBrain takes its own transform from the
 * best active one each time CameraSystem steps. Tests change an axis, a priority or a ring, step
 * the system, and read the brain. The axis and path tests need no stepping and call their classes
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/camera/BezierPath.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

// Wrapping takes whole turns off or adds them: 725 - 2 x 360 = 5 and -90 + 360 = 270, with the
// upper end, 360, folding onto 0. A range without wrap stops at the nearer end, and a value that
// is not a number gives the minimum, so NAN cannot stay in the axis.
TEST(CameraAxisTest, PanWrapsAndTiltClamps) {
    struct Case {
        float min, max;
        bool wrap;
        float set, expected;
    } cases[] = {
        {0, 360, true, 370, 10}, {0, 360, true, -90, 270}, {0, 360, true, 360, 0}, {0, 360, true, 725, 5},
        {-10, 70, false, 80, 70}, {-10, 70, false, -45, -10}, {0, 1, false, 1.5f, 1}, {0, 1, false, -0.2f, 0},
        {0, 360, true, NAN, 0},
    };
    for (const Case& c : cases) {
        engine::CameraAxis axis{0, c.min, c.max, c.wrap};
        axis.Set(c.set);
        EXPECT_NEAR(axis.value, c.expected, 1e-3f) << c.set;
    }
}

// A pan kept to a range about the course's way takes a heading by its nearest turn.
TEST(CameraAxisTest, AHeadingComesIntoAClampedRangeByItsNearestTurn) {
    struct Case {
        float min, max;
        bool wrap;
        float heading, expected;
    } cases[] = {
        {-45, 45, false, 350, -10}, {-45, 45, false, 10, 10}, {-45, 45, false, 90, 45}, {-45, 45, false, 200, -45},
        {45, 135, false, 450, 90}, {0, 360, true, 370, 10}, {-45, 45, false, NAN, -45},
    };
    for (const Case& c : cases) {
        engine::CameraAxis axis{0, c.min, c.max, c.wrap};
        // Set would clamp 350 to 45, the wrong side. SetHeading first looks for the same direction
        // a turn away: 350 becomes -10, which fits, while 200 becomes -160 and stops at -45. In
        // the range 45 to 135, 450 becomes 90.
        axis.SetHeading(c.heading);
        EXPECT_NEAR(axis.value, c.expected, 1e-3f) << c.heading;
    }
}

// One target at the origin, a brain, and two cameras competing for it. The orbit camera has its
// object switched off, so the follow camera is the only candidate until a test turns the other on.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        // The clock is shared by the whole program, so it is put back before each test.
        engine::Time::Reset();
        engine::RegisterCameraTypes();
        cameras = std::make_unique<engine::CameraSystem>(world);
        target = &world.CreateGameObject("Hero").transform();
        brain = world.CreateGameObject("Main Camera").AddComponent<engine::CameraBrain>().Get();
        follow = world.CreateGameObject("Follow").AddComponent<engine::FollowCamera>().Get();
        follow->target = target;
        // Ten behind, with no look height and no tilt, puts the camera at exactly (0, 0, -10),
        // which lets the tests compare positions with ==.
        follow->offset = {0, 0, -10};
        follow->lookHeight = 0;
        follow->tiltAxis.Set(0);
        auto& orbitObject = world.CreateGameObject("Orbit");
        orbit = orbitObject.AddComponent<engine::OrbitCamera>().Get();
        orbit->lookAt = target;
        orbit->priority = 20;
        orbitObject.SetActive(false);
    }
    // The view after any blending, as opposed to the pose that a single virtual camera asks for.
    engine::Vector3 CameraAt() const { return brain->transform().position(); }

    engine::World world;
    std::unique_ptr<engine::CameraSystem> cameras;  // after the world: goes first
    // Plain pointers to objects the world owns; they hold only as long as the world and those
    // objects do.
    engine::Transform* target = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::FollowCamera* follow = nullptr;
    engine::OrbitCamera* orbit = nullptr;
};

TEST_F(CameraTest, TheBrainFollowsTheBestLiveCameraAndBlends) {
    cameras->Step(1 / 60.f);
    EXPECT_EQ(brain->activeCamera(), follow);
    EXPECT_EQ(CameraAt(), engine::Vector3(0, 0, -10));
    // A quarter turn carries the offset (0, 0, -10) to (-10, 0, 0).
    follow->panAxis.Set(90);  // now behind on the -x side, looking along +x
    cameras->Step(1 / 60.f);
    EXPECT_EQ(CameraAt(), engine::Vector3(-10, 0, 0));
    EXPECT_EQ(brain->transform().forward(), engine::Vector3(1, 0, 0));

    orbit->gameObject().SetActive(true);  // higher priority: the brain blends over to it
    // The target stands still, so the pose computed here is still the end of the blend 60 steps
    // later.
    const engine::Vector3 goal = orbit->ComputePose(0).position;
    float lowest = 1e9f;
    for (int i = 0; i < 30; ++i) {
        cameras->Step(1 / 60.f);
        lowest = std::min(lowest, CameraAt().y);
        // Keeps the distance to the target between about 7 and 11. A straight slide between views
        // on two sides of the target would cut the corner and come nearer.
        EXPECT_LT(std::fabs(engine::Vector3::Distance(CameraAt(), target->position()) - 9.0f), 2.01f) << "swings round, not through";
    }
    // Still blending after 30 steps of 1/60 s and finished after 60, which places the blend's
    // length between half a second and a second.
    EXPECT_TRUE(brain->isBlending());
    EXPECT_GE(lowest, 0.0f - 1e-4f) << "never below the lower of the two views";
    for (int i = 0; i < 30; ++i) cameras->Step(1 / 60.f);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(CameraAt(), goal);
    orbit->gameObject().SetActive(false);
    // Only the choice of camera is checked on the way back, not where the blend has got to.
    cameras->Step(1.0f);
    EXPECT_EQ(brain->activeCamera(), follow);
}

TEST_F(CameraTest, TheBrainSetsTheRenderersFieldOfView) {
    engine::RegisterRenderTypes(ASSETS_DIR);
    // The render camera sits on the brain's own object, and the brain passes the live virtual
    // camera's field of view on to it.
    auto* view = brain->gameObject().AddComponent<engine::Camera>().Get();
    ASSERT_TRUE(view);
    follow->fieldOfView = 42;
    cameras->Step(1 / 60.f);
    EXPECT_FLOAT_EQ(view->fieldOfView, 42);
}

// Each ring is a height and a radius. An axis of 0, 0.5 and 1 must land exactly on the bottom,
// middle and top ring, and -3 and 7 are clamped to the ends.
TEST_F(CameraTest, TheOrbitVerticalAxisRunsFromBottomToTopRing) {
    orbit->bottomRig = {0, 4};
    orbit->middleRig = {2, 6};
    orbit->topRig = {8, 2};
    struct Case {
        float vertical;
        float height, radius;
    } cases[] = {{0, 0, 4}, {0.5f, 2, 6}, {1, 8, 2}, {-3, 0, 4}, {7, 8, 2}};
    for (const Case& c : cases) {
        orbit->verticalAxis.Set(c.vertical);
        const engine::Vector3 p = orbit->ComputePose(0).position;
        EXPECT_NEAR(p.y, c.height, 1e-4f) << c.vertical;
        // The horizontal axis has not been turned, so the camera stands straight behind on -z and
        // its distance along z is the ring's radius.
        EXPECT_NEAR(-p.z, c.radius, 1e-4f) << c.vertical;
        EXPECT_GE(orbit->verticalAxis.value, 0.0f);
        EXPECT_LE(orbit->verticalAxis.value, 1.0f);
    }
    // 450 - 360 = 90: unlike the vertical axis, this one wraps.
    orbit->horizontalAxis.Set(450);
    EXPECT_FLOAT_EQ(orbit->horizontalAxis.value, 90);
}

TEST(BezierPathTest, LengthPointAndRotationByDistanceWrapRound) {
    engine::Debug::SetConsole(false);
    engine::RegisterCameraTypes();
    engine::World world;
    auto& go = world.CreateGameObject("Path");
    go.transform().SetPosition({0, 0, 5});
    auto* path = go.AddComponent<engine::BezierPath>().Get();
    // A straight 10 m then a quarter circle of radius 10 (handles at the usual 0.5523 r).
    const float k = 0.5523f * 10;
    // A knot is a point and the handles on its incoming and outgoing sides, both relative to the
    // point. The curve leaves (0, 0, 10) along +z and reaches (10, 0, 20) along +x, a quarter turn
    // about (10, 0, 10).
    path->knots = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 3}}, {{0, 0, 10}, {0, 0, -3}, {0, 0, k}}, {{10, 0, 20}, {-k, 0, 0}, {0, 0, 0}}};
    path->resolution = 100;
    path->Rebuild();
    const float quarter = 3.14159265f * 10 / 2;
    EXPECT_NEAR(path->PathLength(), 10 + quarter, 0.02f);
    struct Case {
        // Distances run along the path, while the expected points are in the world, 5 further
        // along z than the knots. The whole is about 25.71 long, so -quarter counts back to 10
        // from the start, the knot (0, 0, 10), seen at (0, 0, 15).
        float distance;
        engine::Vector3 point;
        engine::Vector3 forward;
    } cases[] = {
        {0, {0, 0, 5}, {0, 0, 1}},
        {5, {0, 0, 10}, {0, 0, 1}},
        {10 + quarter, {10, 0, 25}, {1, 0, 0}},
        {10 + quarter + 5, {0, 0, 10}, {0, 0, 1}},  // past the end: round again from the start
        {-quarter, {0, 0, 15}, {0, 0, 1}},           // below 0: counted back from the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const engine::Vector3 p = path->PointAtDistance(c.distance);
        EXPECT_LT(engine::Vector3::Distance(p, c.point), 0.05f) << p.x << " " << p.y << " " << p.z;
        const engine::Vector3 f = path->RotationAtDistance(c.distance) * engine::Vector3::forward;
        EXPECT_LT(engine::Vector3::Distance(f, c.forward), 0.02f);
    }

    auto* cart = world.CreateGameObject("Cart").AddComponent<engine::DollyCart>().Get();
    cart->path = path;
    cart->speed = 6;
    // Moves the cart by hand: 60 steps of 6/60 m make 6 m, still on the straight, so it stands at
    // z = 5 + 6 = 11. Changing the position alone moves nothing until Place is called.
    for (int i = 0; i < 60; ++i) {
        cart->position += cart->speed / 60.0f;
        cart->Place();
    }
    EXPECT_NEAR(cart->position, 6.0f, 1e-3f);
    EXPECT_LT(engine::Vector3::Distance(cart->transform().position(), {0, 0, 11}), 0.05f);
}

TEST(BezierPathTest, APathOfOneKnotHasNoLength) {
    engine::Debug::SetConsole(false);
    engine::RegisterCameraTypes();
    engine::World world;
    auto* path = world.CreateGameObject("Path").AddComponent<engine::BezierPath>().Get();
    EXPECT_EQ(path->PathLength(), 0.0f);
    path->knots = {{{1, 2, 3}, {}, {}}};
    path->Rebuild();
    EXPECT_EQ(path->PathLength(), 0.0f);
    // With a length of 0 there is nothing to wrap a distance by, so the lone knot itself is the
    // answer for a distance of 4.
    EXPECT_EQ(path->PointAtDistance(4), engine::Vector3(1, 2, 3));
}

} // namespace
