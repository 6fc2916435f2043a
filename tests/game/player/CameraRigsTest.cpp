/*
 * Tests the rigs that follow a target or the pointer, inside a small scene built from JSON. The
 * first test moves the hero by hand, runs a frame and reads where the two following rigs ended up,
 * then destroys the hero to see them stop. The others drive an FPSCamera through pointer moves or
 * by writing its angles. Those angles are the goal, and the object's rotation approaches it frame
 * by frame, so the tests check the two separately.
 */
#include <gtest/gtest.h>

#include "game/course/DecorFixture.h"
#include "engine/input/InputSystem.h"
#include "game/player/FPSCamera.h"
#include "game/player/LookPoint.h"

namespace decortest {
namespace {

using engine::Quaternion;
using engine::Vector3;

TEST_F(DecorTest, PositionLockAndLookPointFollowTheTarget) {
    ASSERT_TRUE(Load(R"({"name": "Hero", "transform": {"position": [3, 11, 40]}},
        {"name": "Pivot", "transform": {"rotation": [0, 30, 0]}, "components": [{"type": "PositionLock", "Target": {"object": "Hero"}}]},
        {"name": "Look", "transform": {"position": [7, 0, 2]}, "components": [{"type": "LookPoint", "targetPosition": {"object": "Hero"}}]})"));
    struct Case {
        float heroY, lookY;
    } const cases[] = {{10, 10}, {15, 40}, {11, 16}, {9, 4}};  // the defaults: floor 10, 30 m per 5 m
    // The look height is 10 + (hero height - 10) * 6: a hero at 15 gives 40, and one at 9 gives 4,
    // so the line goes on below the floor height. Going up and then down also shows that nothing
    // accumulates between frames.
    for (const Case& c : cases) {
        T("Hero").SetPosition({3, c.heroY, 40});
        Frames(1);
        EXPECT_EQ(T("Pivot").position(), Vector3(3, c.heroY, 40));
        EXPECT_NEAR(T("Look").position().y, c.lookY, 1e-4f) << "hero at " << c.heroY;
        EXPECT_EQ(T("Look").position().x, 7.0f);
        EXPECT_EQ(T("Look").position().z, 2.0f);
    }
    EXPECT_NEAR(T("Pivot").eulerAngles().y, 30.0f, 1e-3f) << "the lock leaves the rotation alone";

    // A target that goes is told once and the rigs stand.
    engine::Destroy(game->Find("Hero"));
    // Emptied after the hero is destroyed, so the count covers just the three frames that follow.
    // A rig that complained in each frame would bring the total above two.
    engine::Debug::Clear();
    Frames(3);
    int told = 0;
    for (const auto& l : engine::Debug::Lines()) told += l.text.find("has gone") != std::string::npos;
    EXPECT_EQ(told, 2) << "one line for each rig";
    // The last case, with the hero at 9, left the look point at 4.
    EXPECT_NEAR(T("Look").position().y, 4.0f, 1e-4f);
}

// Sets up one camera with Speed 6 and sensitivity 2, at rest with zero angles and no rotation, so
// expected values can be worked out from pointer pixels alone.
class PointerLook : public DecorTest {
protected:
    void SetUp() override {
        DecorTest::SetUp();
        ASSERT_TRUE(Load(R"({"name": "Eye", "components": [{"type": "FPSCamera", "Speed": 6, "sensitivity": 2}]})"));
        cam = game->FindComponent<game::FPSCamera>("Eye");
        game->input->MouseMoved(pointer);  // from here on each move is a delta
        Frames(1);
        // The frame above may already have turned the camera by the pointer's first move, so both
        // the goal angles and the rotation go back to zero.
        cam->rotX = cam->rotY = 0.0f;
        game->Find("Eye")->transform().SetRotation(Quaternion::identity);
    }
    // The pointer moves by (dx, dy) pixels before the next frame: axes of a tenth of that.
    void Pointer(float dx, float dy) {
        // The input system is given positions, not steps, so the running position is kept here.
        pointer = pointer + engine::Vector2(dx, dy);
        game->input->MouseMoved(pointer);
        Frames(1);
    }
    game::FPSCamera* cam = nullptr;
    engine::Vector2 pointer{270, 480};
};

TEST_F(PointerLook, PitchIsClampedAndAnswersAtOnceWhenThePointerComesBack) {
    Pointer(0, 100);  // +10 on the axis, +20 degrees
    EXPECT_FLOAT_EQ(cam->rotX, 20.0f);
    // Without the limit these five moves would bring the pitch to 120.
    for (int i = 0; i < 5; ++i) Pointer(0, 100);
    EXPECT_FLOAT_EQ(cam->rotX, 60.0f) << "held at the upper limit";
    // -50 pixels are -5 on the axis and -10 degrees. Had the excess been stored, the pitch would
    // still be stuck at 60 here.
    Pointer(0, -50);
    EXPECT_FLOAT_EQ(cam->rotX, 50.0f) << "no excess to unwind first";
    // Each move adds 30 * 2 = 60 degrees, so the second takes the yaw past the value at which the
    // pitch is held.
    Pointer(300, 0);
    Pointer(300, 0);
    EXPECT_FLOAT_EQ(cam->rotY, 120.0f) << "yaw accumulates";
}

TEST_F(PointerLook, TheTurnIsSmoothedByDtTimesSpeed) {
    cam->rotY = 90.0f;
    const Quaternion start = game->Find("Eye")->transform().rotation();
    Frames(1);
    const Quaternion goal = Quaternion::Euler(0, 90, 0);
    // One frame covers 6 / 60 of the 90 degrees, which leaves 81.
    EXPECT_NEAR(Quaternion::Angle(game->Find("Eye")->transform().rotation(), goal), 90.0f * (1.0f - 6.0f / 60.0f), 0.05f)
        << "a tenth of the way at 6 per second and 60 frames per second";
    EXPECT_NEAR(Quaternion::Angle(start, Quaternion::identity), 0.0f, 1e-3f);

    cam->Speed = 0.0f;
    const Quaternion held = game->Find("Eye")->transform().rotation();
    Frames(5);
    EXPECT_NEAR(Quaternion::Angle(game->Find("Eye")->transform().rotation(), held), 0.0f, 1e-3f) << "Speed 0 never turns";

    cam->Speed = 60.0f;  // dt * Speed = 1: the goal at once
    // The pitch changes sign on its way into the rotation, -30 becoming +30 about x, while the yaw
    // of 90 is used as it is.
    cam->rotX = -30.0f;
    Frames(1);
    EXPECT_NEAR(Quaternion::Angle(game->Find("Eye")->transform().rotation(), Quaternion::Euler(30, 90, 0)), 0.0f, 0.01f)
        << "a negative pitch value looks down";
}

} // namespace
} // namespace decortest
