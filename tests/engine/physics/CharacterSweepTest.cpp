/*
 * Moves a capsule through small built worlds and checks where it ends up: on floors and slopes,
 * against walls and steps, off a ledge and on a moving platform. Course keeps the world and what
 * carries over between frames, above all the vertical velocity and the last move's result. A test
 * adds its geometry first and places the mover after it, because placing runs ten frames to settle
 * on the ground. It then runs frames and judges the feet position and the result's flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;
using namespace engine::physics;

constexpr float kDt = 1.0f / 60.0f;

// A floor (top at y = 0, from z = -10 to z = 10) and whatever a case adds, with one mover on it
// driven like a character under gravity.
struct Course {
    PhysicsWorld world;
    ColliderId mover = kNone;
    // PlaceMover copies the skin width from here into the collider and Frame passes the whole to
    // each move, so a test changes it before placing the mover.
    MoverSettings settings;
    // Just y carries over from frame to frame; x and z are overwritten with the run asked for.
    Vector3 velocity;
    MoveResult last;

    Course() { Box({0, -0.5f, 0}, {20, 1, 20}); }

    ColliderId Box(const Vector3& center, const Vector3& size, const Quaternion& rotation = Quaternion::identity,
                   BodyId body = kNone) {
        ColliderDesc d;
        d.shape.type = ShapeType::Box;
        d.shape.size = size;
        d.pose = {center, rotation, {1, 1, 1}};
        d.body = body;
        return world.AddCollider(d);
    }
    void PlaceMover(const Vector3& feet, float radius = 0.5f) {
        BodyDesc b;
        b.motion = Motion::Kinematic;
        const BodyId body = world.AddBody(b, nullptr);
        ColliderDesc d;
        d.shape.type = ShapeType::Capsule;
        d.shape.radius = radius;
        d.shape.height = 2.0f;
        // With a height of 2 this puts the capsule's bottom at the pose's origin, which is why
        // feet() can return the pose's position as it is.
        d.shape.center = {0, 1, 0};
        d.upright = true;
        d.body = body;
        d.contactOffset = settings.skinWidth;
        d.pose = {feet + Vector3(0, 0.05f, 0), Quaternion::identity, {1, 1, 1}};
        mover = world.AddCollider(d);
        // The mover starts 5 cm up, clear of the ground. At 20 m/s² it falls 20 / 3600 * (1 + 2 +
        // 3 + 4) = 5.6 cm in four frames, so ten are enough to land.
        for (int i = 0; i < 10; ++i) Frame({0, 0, 0});  // settle onto the ground
    }
    // One frame as the world runs it: the step, then the character's update with gravity as the
    // game's characters apply it.
    void Frame(const Vector3& horizontal) {
        std::vector<ContactEvent> events;
        world.Step(kDt, events);
        velocity.x = horizontal.x;
        velocity.z = horizontal.z;
        // On the ground the fall speed restarts at -0.33 m/s, which presses the mover down by
        // about 6 mm a frame. If it added up there as it does in the air, a mover leaving a ledge
        // would drop at a speed gathered while walking.
        velocity.y = last.grounded ? kDt * -20.0f : velocity.y + kDt * -20.0f;
        last = world.Move(mover, velocity * kDt, settings);
    }
    Vector3 feet() const { return world.PoseOf(mover).position; }
};

TEST(CharacterSweepTest, MoverCases) {
    struct Case {
        const char* name;
        std::function<void(Course&)> build;
        Vector3 start;
        Vector3 run;  // m/s
        int frames;
        std::function<void(Course&, const std::vector<float>& heights)> check;
    } cases[] = {
        {"walks along the floor", [](Course&) {}, {0, 0, 0}, {0, 0, 6}, 60,
         [](Course& c, const std::vector<float>& heights) {
             // 6 m/s for 60 frames of 1/60 s is 6 m, so the floor may cost hardly any of the run.
             EXPECT_NEAR(c.feet().z, 6.0f, 0.02f);
             for (float h : heights) EXPECT_NEAR(h, c.settings.skinWidth, 0.005f);
             EXPECT_TRUE(c.last.grounded);
         }},
        {"slides along a wall met at 45 degrees", [](Course& c) { c.Box({0, 1, 3}, {20, 2, 1}); }, {0, 0, 0},
         Vector3(4, 0, 4), 60,
         [](Course& c, const std::vector<float>&) {
             // The wall's near face is at 3 - 0.5 = 2.5, and the capsule's axis stays a radius of
             // 0.5 short of it. The lower bound shows that the mover did reach the wall.
             EXPECT_LT(c.feet().z, 2.5f - 0.5f + 0.001f);
             EXPECT_GT(c.feet().z, 2.5f - 0.5f - c.settings.skinWidth - 0.01f);
             EXPECT_GT(c.feet().x, 3.5f);  // kept going along the wall
             EXPECT_TRUE(c.last.sides);
         }},
        {"climbs a 0.25 m step", [](Course& c) { c.Box({0, 0.125f, 5}, {20, 0.25f, 4}); }, {0, 0, 0}, {0, 0, 4}, 60,
         [](Course& c, const std::vector<float>&) {
             // The step begins at z = 3 and a free run would end at 4, so climbing may cost at
             // most 0.1 m.
             EXPECT_GT(c.feet().z, 3.9f);
             EXPECT_NEAR(c.feet().y, 0.25f + c.settings.skinWidth, 0.01f);
             EXPECT_TRUE(c.last.grounded);
         }},
        {"does not climb a 60 degree slope",
         [](Course& c) { c.Box({0, 0, 4}, {20, 0.2f, 8}, Quaternion::Euler(-60, 0, 0)); }, {0, 0, 0}, {0, 0, 4}, 90,
         [](Course& c, const std::vector<float>& heights) {
             // The peak of the whole run counts, so climbing up and sliding back down would fail
             // too. Unhindered, 90 frames at 4 m/s would reach z = 6.
             float highest = 0;
             for (float h : heights) highest = std::max(highest, h);
             EXPECT_LT(highest, 0.35f);
             EXPECT_LT(c.feet().z, 4.0f);
         }},
        {"climbs a 30 degree slope",
         [](Course& c) { c.Box({0, 0, 4}, {20, 0.2f, 8}, Quaternion::Euler(-30, 0, 0)); }, {0, 0, 0}, {0, 0, 4}, 100,
         [](Course&, const std::vector<float>& heights) {
             float highest = 0;
             for (float h : heights) highest = std::max(highest, h);
             // The box's upper end is about 4 * sin 30° = 2 m up, so this asks for roughly half
             // the slope.
             EXPECT_GT(highest, 1.0f);
         }},
        {"falls off a ledge", [](Course&) {}, {0, 0, 7}, {0, 0, 6}, 60,
         [](Course& c, const std::vector<float>&) {
             EXPECT_FALSE(c.last.grounded);
             // The edge is 3 m away, half a second at 6 m/s. The other half second of falling is
             // about 20 * 0.5² / 2 = 2.5 m, well past the 1 m asked for.
             EXPECT_LT(c.feet().y, -1.0f);
         }},
        {"does not tunnel through a thin wall at 60 m/s", [](Course& c) { c.Box({0, 1, 5}, {20, 2, 0.2f}); }, {0, 0, -8},
         {0, 0, 60}, 30,
         [](Course& c, const std::vector<float>&) {
             // Each move is 1 m and the wall is 0.2 m thick, so checking end positions alone could
             // step over it. The face at 4.9 less the radius gives 4.4.
             EXPECT_LT(c.feet().z, 4.9f - 0.5f + 0.001f);
             EXPECT_GT(c.feet().z, 4.3f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course;
        c.build(course);
        course.PlaceMover(c.start);
        std::vector<float> heights;
        for (int i = 0; i < c.frames; ++i) {
            course.Frame(c.run);
            heights.push_back(course.feet().y);
        }
        c.check(course, heights);
    }
}

// A step as high as the offset or lower is climbed; a higher one stops the mover at its face, however
// long each move: the capsule's rounded end must neither stand on the step's edge part-way up (and
// step again from there) nor slide up over it.
TEST(CharacterSweepTest, ClimbsNoStepHigherThanItsOffsetWhateverTheMoveSize) {
    constexpr float kRadius = 0.4f;
    constexpr float kFace = 3.0f;
    // 0.3 equals the offset and must still be climbed, while 0.32 is just past it. Below the
    // radius of 0.4 the step's edge meets the capsule's rounded end, above it the straight side.
    const float heights[] = {0.2f, 0.3f, 0.32f, 0.4f, 0.5f, 0.6f, 0.7f};
    const float speeds[] = {0.6f, 6.0f, 60.0f};  // 1 cm, 10 cm and 1 m a frame
    for (const float height : heights) {
        for (const float speed : speeds) {
            SCOPED_TRACE("step " + std::to_string(height) + " m at " + std::to_string(speed) + " m/s");
            Course c;
            c.settings.stepOffset = 0.3f;
            c.Box({0, height / 2, kFace + 2}, {20, height, 4});
            // Starts 5 cm short of touching the face, at z = 3 - 0.4 - 0.05 = 2.55.
            c.PlaceMover({0, 0, kFace - kRadius - 0.05f}, kRadius);
            float highest = 0;
            // Enough frames for 1.5 m of travel, about 150 at 0.6 m/s, and never fewer than 30, so
            // the faster runs push against the face repeatedly.
            for (int i = 0; i < std::max(30, static_cast<int>(1.5f / (speed * kDt))); ++i) {
                c.Frame({0, 0, speed});
                highest = std::max(highest, c.feet().y);
            }
            // For a climbable step the peak alone is checked: at 60 m/s the mover runs off the
            // step's far end at z = 7 long before the loop is over.
            if (height <= c.settings.stepOffset) {
                EXPECT_NEAR(highest, height + c.settings.skinWidth, 0.01f);
                continue;
            }
            EXPECT_LT(highest, 0.05f);
            EXPECT_GT(c.feet().z, kFace - kRadius - c.settings.skinWidth - 0.01f);
            EXPECT_LT(c.feet().z, kFace - kRadius + 0.02f);
            EXPECT_TRUE(c.last.grounded);
        }
    }
}

// The ledge case builds its floor in two parts; this one rides a platform instead.
TEST(CharacterSweepTest, RidesAMovingPlatformWithoutJitter) {
    Course c;
    BodyDesc carrier;
    carrier.motion = Motion::Kinematic;
    const BodyId body = c.world.AddBody(carrier, nullptr);
    Vector3 at(0, 1, 0);
    const ColliderId platform = c.Box(at, {4, 0.5f, 4}, Quaternion::identity, body);
    c.PlaceMover({0, 1.25f, 0});
    // Taken after settling, so the skin's gap is part of the offset and does not count as drift.
    const Vector3 offset = c.feet() - at;
    for (int i = 0; i < 120; ++i) {
        // Rises by 0.5 m in the first second and sinks back in the next, so riding is tested both
        // ways while the platform travels 4 m sideways.
        at += Vector3(2, i < 60 ? 0.5f : -0.5f, 0) * kDt;
        // Moved before the frame runs, so the mover's update already meets the platform at its new
        // place.
        c.world.SetPose(platform, {at, Quaternion::identity, {1, 1, 1}});
        c.Frame({0, 0, 0});
        ASSERT_TRUE(c.last.grounded) << "frame " << i;
        // The platform goes 3.3 cm sideways a frame, so a mover trailing it by even one frame
        // would miss this 1 cm tolerance.
        EXPECT_NEAR((c.feet() - at - offset).magnitude(), 0.0f, 0.01f) << "frame " << i;
    }
}

} // namespace
