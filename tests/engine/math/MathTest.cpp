/*
 * Pins down the conventions and edge cases of the vector, quaternion, scalar and color maths. Most
 * tests are tables: each row holds a computed value, the expected one and often a label, and a
 * loop at the end compares them within a tolerance. Rotations are mostly checked by what they do
 * to a direction, since a quaternion and its negation are the same rotation. The damping tests
 * call SmoothDamp with a velocity passed by reference, which carries the motion from one call to
 * the next. They compare exactly where the result must land on the target or stay unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

// Gives failure messages readable coordinates, at the stream's default precision of six
// significant digits.
std::string Show(const Vector3& v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

// Compares each axis on its own against an absolute tolerance. A NaN in either vector makes a
// comparison false, so it counts as not near.
bool Near(const Vector3& a, const Vector3& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// A single NaN or infinity in any component is enough to fail.
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

const Quaternion kYaw90 = Quaternion::Euler(0.0f, 90.0f, 0.0f);
// The same rotation as kYaw90 with all signs flipped, used to check that interpolation and
// comparison treat both alike. It must be defined after kYaw90, because constants in one source
// file are initialized in order of definition.
const Quaternion kYaw90Negated{-kYaw90.x, -kYaw90.y, -kYaw90.z, -kYaw90.w};
// The square root of one half: both coordinates of a unit vector at 45 degrees.
constexpr float kHalf = 0.70710678f;

TEST(MathTest, DirectionsFollowTheLeftHandedConventions) {
    struct Row {
        const char* what;
        Vector3 got;
        Vector3 want;
    };
    // Two directions that are neither parallel nor of unit length, so the rows using them do not
    // depend on an axis-aligned special case.
    const Vector3 from{1.0f, 2.0f, 3.0f};
    const Vector3 to{-2.0f, 0.5f, 1.0f};
    // Rows with two angles fix the order roll, pitch, yaw. For Euler(90, 90, 0) applied to up,
    // pitch first takes +y to +z and yaw then takes +z to +x, giving right; the other order would
    // leave up on +z. RotateTowards by 30 degrees gives (sin 30, 0, cos 30) = (0.5, 0, 0.866).
    // ClampMagnitude scales (3, 0, 4), of length 5, down to (0.6, 0, 0.8).
    const std::vector<Row> rows = {
        {"Cross(up, forward) is right", Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right},
        {"Cross(right, up) is forward", Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward},
        {"yaw +90 turns +z into +x", kYaw90 * Vector3::forward, Vector3::right},
        {"pitch +90 turns +z into -y", Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down},
        {"roll +90 turns +x into +y", Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up},
        {"roll +90 turns +y into -x", Quaternion::Euler(0, 0, 90) * Vector3::up, Vector3::left},
        {"pitch before yaw", Quaternion::Euler(90, 90, 0) * Vector3::up, Vector3::right},
        {"roll before yaw", Quaternion::Euler(0, 90, 90) * Vector3::right, Vector3::up},
        {"roll before pitch", Quaternion::Euler(90, 0, 90) * Vector3::right, Vector3::forward},
        {"AngleAxis matches Euler", Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right},
        {"LookRotation +x: forward", Quaternion::LookRotation(Vector3::right) * Vector3::forward, Vector3::right},
        {"LookRotation +x: stays upright", Quaternion::LookRotation(Vector3::right) * Vector3::up, Vector3::up},
        {"LookRotation keeps up nearest the hint",
         Quaternion::LookRotation({1, 1, 0}, Vector3::up) * Vector3::up, Vector3{-kHalf, kHalf, 0}},
        {"LookRotation straight down: forward", Quaternion::LookRotation(Vector3::down) * Vector3::forward, Vector3::down},
        {"LookRotation straight down keeps the top toward +z", Quaternion::LookRotation(Vector3::down) * Vector3::up,
         Vector3::forward},
        {"FromToRotation quarter turn", Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::forward,
         Vector3::right},
        {"FromToRotation half turn", Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward,
         Vector3::back},
        {"FromToRotation any pair", Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized()},
        {"Inverse undoes", Quaternion::Inverse(Quaternion::Euler(10, 20, 30)) * (Quaternion::Euler(10, 20, 30) * from),
         from},
        {"Slerp halfway", Quaternion::Slerp(Quaternion::identity, kYaw90, 0.5f) * Vector3::forward, {kHalf, 0, kHalf}},
        {"Slerp clamps t", Quaternion::Slerp(Quaternion::identity, kYaw90, 3.0f) * Vector3::forward, Vector3::right},
        {"Lerp clamps t", Quaternion::Lerp(Quaternion::identity, kYaw90, -1.0f) * Vector3::forward, Vector3::forward},
        {"Lerp takes the short way", Quaternion::Lerp(Quaternion::identity, kYaw90Negated, 0.5f) * Vector3::forward,
         {kHalf, 0, kHalf}},
        {"Slerp takes the short way", Quaternion::Slerp(Quaternion::identity, kYaw90Negated, 0.5f) * Vector3::forward,
         {kHalf, 0, kHalf}},
        {"RotateTowards limits the step",
         Quaternion::RotateTowards(Quaternion::identity, kYaw90, 30) * Vector3::forward, {0.5f, 0, 0.8660254f}},
        {"RotateTowards stops at the target",
         Quaternion::RotateTowards(Quaternion::identity, kYaw90, 200) * Vector3::forward, Vector3::right},
        {"Normalized just below 1e-5 is zero", Vector3{0.99e-5f, 0, 0}.Normalized(), Vector3::zero},
        {"Normalized just above 1e-5 is unit", Vector3{1.01e-5f, 0, 0}.Normalized(), Vector3::right},
        {"Vector2 to Vector3 sets z = 0", Vector3(Vector2{1, 2}), {1, 2, 0}},
        {"Vector3 to Vector2 drops z", Vector3(Vector2(Vector3{1, 2, 3})), {1, 2, 0}},
        {"Reflect off the floor", Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}},
        {"ProjectOnPlane removes the normal part", Vector3::ProjectOnPlane({1, 5, 2}, {0, 3, 0}), {1, 0, 2}},
        {"Project on a zero normal", Vector3::Project({1, 5, 2}, Vector3::zero), Vector3::zero},
        {"MoveTowards never passes the target", Vector3::MoveTowards(Vector3::zero, {3, 0, 4}, 10), {3, 0, 4}},
        {"ClampMagnitude", Vector3::ClampMagnitude({3, 0, 4}, 1), {0.6f, 0, 0.8f}},
    };
    // The tolerance is larger than the 1e-5 limit of Normalized, yet those rows still tell the
    // cases apart: the result is either zero or a full unit vector.
    for (const Row& row : rows)
        EXPECT_TRUE(Near(row.got, row.want, 1e-4f)) << row.what << ": got " << Show(row.got) << ", want " << Show(row.want);
}

TEST(MathTest, ScalarRules) {
    struct Row {
        const char* what;
        float got;
        float want;
    };
    float velocity = 0.0f;
    // The step is as long as the smoothing time, which leaves 15/34 of the distance: 10 * 15 / 34
    // is about 4.412. The call comes before the table because it needs a velocity variable to
    // write to.
    const float fifteenThirtyFourths = Mathf::SmoothDamp(10, 0, velocity, 0.1f, Mathf::Infinity, 0.1f);
    // Yes or no results are stored as 1 or 0 to fit the float columns. Repeat of -1e-6 needs that
    // form: 360 - 1e-6 rounds to 360 as a float, and the tolerance below would accept it, while
    // the strict comparison does not. LerpAngle(350, 10, 0.5) goes 10 of the 20 degrees forward
    // and gives 360, not wrapped to 0. PingPong(3, 2) runs up to 2 and one back, giving 1. The
    // integer and even rounding rows send exact halves to the even neighbour, so 2.5 gives 2 and
    // 3.5 gives 4.
    const std::vector<Row> rows = {
        {"Vector3::Angle right angle", Vector3::Angle(Vector3::forward, Vector3::right), 90},
        {"Vector3::Angle opposite", Vector3::Angle(Vector3::forward, Vector3::back), 180},
        {"Vector3::Angle tiny vectors count as zero", Vector3::Angle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0},
        {"Vector3::Angle small but not tiny", Vector3::Angle({1e-7f, 0, 0}, {0, 1e-7f, 0}), 90},
        {"Vector3::Angle with a zero vector", Vector3::Angle(Vector3::zero, Vector3::up), 0},
        {"Vector2::Angle tiny vectors count as zero", Vector2::Angle({1e-8f, 0}, {0, 1e-8f}), 0},
        {"SignedAngle turning right about up", Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90},
        {"SignedAngle turning left about up", Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90},
        {"Quaternion::Angle", Quaternion::Angle(Quaternion::identity, kYaw90), 90},
        {"Quaternion::Angle the short way", Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 350, 0)), 10},
        {"Quaternion::Angle of q and -q", Quaternion::Angle(kYaw90, kYaw90Negated), 0},
        {"q and -q compare equal", kYaw90 == kYaw90Negated ? 1.0f : 0.0f, 1},
        {"LookRotation of zero is identity", Quaternion::LookRotation(Vector3::zero) == Quaternion::identity ? 1.0f : 0.0f, 1},
        {"LookRotation +x is yaw 90", Quaternion::LookRotation(Vector3::right).eulerAngles().y, 90},
        {"vectors 0.9e-5 apart are equal", Vector3::zero == Vector3{0.9e-5f, 0, 0} ? 1.0f : 0.0f, 1},
        {"vectors 1.1e-5 apart differ", Vector3::zero != Vector3{1.1e-5f, 0, 0} ? 1.0f : 0.0f, 1},
        {"SmoothDamp with smoothTime = dt keeps 15/34", fifteenThirtyFourths, 10.0f * 15.0f / 34.0f},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle backwards across 0", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn is +180", Mathf::DeltaAngle(0, 180), 180},
        {"MoveTowardsAngle the short way", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"LerpAngle the short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"Lerp clamps t", Mathf::Lerp(0, 10, 2), 10},
        {"InverseLerp of an empty range", Mathf::InverseLerp(5, 5, 7), 0},
        {"Repeat negative", Mathf::Repeat(-90, 360), 270},
        {"Repeat stays below length", Mathf::Repeat(-1e-6f, 360) < 360.0f ? 1.0f : 0.0f, 1},
        {"PingPong on the way back", Mathf::PingPong(3, 2), 1},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"RoundToEven 2.5", Mathf::RoundToEven(2.5f), 2},
        {"RoundToEven 3.5", Mathf::RoundToEven(3.5f), 4},
        {"RoundToEven -2.5", Mathf::RoundToEven(-2.5f), -2},
        {"RoundToEven -0.5", Mathf::RoundToEven(-0.5f), 0},
        {"RoundToEven just below a half", Mathf::RoundToEven(2.4999998f), 2},
        {"RoundToEven just above a half", Mathf::RoundToEven(2.5000002f), 3},
        {"RoundToInt 0.5", static_cast<float>(Mathf::RoundToInt(0.5f)), 0},
        {"RoundToInt 1.5", static_cast<float>(Mathf::RoundToInt(1.5f)), 2},
        {"FloorToInt -0.5", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1},
        {"CeilToInt -0.5", static_cast<float>(Mathf::CeilToInt(-0.5f)), 0},
        {"RoundToInt saturates", Mathf::RoundToInt(1e20f) == 2147483647 ? 1.0f : 0.0f, 1},
        {"Color equality", Color::Lerp(Color::black, Color::white, 0.5f) == Color::grey ? 1.0f : 0.0f, 1},
    };
    for (const Row& row : rows) EXPECT_NEAR(row.got, row.want, 1e-3f) << row.what;
}

// Converts angles to a quaternion and back. The triple may differ from the input as long as it is
// the expected form of the same rotation.
TEST(MathTest, EulerAnglesRoundTrip) {
    struct Row {
        Vector3 in;
        Vector3 want;
    };
    // Negative angles come back plus 360, so -10 is 350. A pitch of 100 comes back as 80 with yaw
    // and roll turned by 180. At pitch 90 roll is subtracted from yaw, 30 - 20 = 10; at -90 it is
    // added, 30 + 20 = 50.
    const std::vector<Row> rows = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 400, 0}, {0, 40, 0}},
        {{45, 180, 90}, {45, 180, 90}},
        {{0, -0.0f, 0}, {0, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}},
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
        {{-89.9f, 30, 20}, {270.1f, 30, 20}},
        // At the poles yaw and roll turn about the same axis: all of it is reported as yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Row& row : rows) {
        const Quaternion q = Quaternion::Euler(row.in);
        const Vector3 got = q.eulerAngles();
        const std::string what = Show(row.in) + " -> " + Show(got);
        for (int i = 0; i < 3; ++i) {
            // The range is checked without tolerance: 0 is allowed, 360 is not.
            EXPECT_GE(got[i], 0.0f) << what;
            EXPECT_LT(got[i], 360.0f) << what;
            // Compared along the circle, so that 359.99 counts as 0.01 away from 0 rather than
            // nearly a full turn.
            EXPECT_NEAR(Mathf::DeltaAngle(got[i], row.want[i]), 0.0f, 0.02f) << what << " axis " << i;
        }
        // Independent of the table: whichever angles are reported, they must rebuild the rotation
        // they came from.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(got), q), 0.02f) << what;
    }
}

// Covers an up hint that is parallel, opposite or almost parallel to forward, or zero. Such a hint
// does not determine which way is up, so the test asks for a valid rotation and not for a
// particular one.
TEST(MathTest, DegenerateLookRotationsStayFinite) {
    struct Row {
        Vector3 forward;
        Vector3 up;
    };
    const std::vector<Row> rows = {
        {Vector3::up, Vector3::up},     {Vector3::down, Vector3::up},   {{0, 1e-3f, 0}, Vector3::up},
        {{1e-6f, 1, 0}, Vector3::up},   {Vector3::back, Vector3::back}, {Vector3::right, Vector3::left},
        {Vector3::right, Vector3::zero},
    };
    for (const Row& row : rows) {
        const Quaternion q = Quaternion::LookRotation(row.forward, row.up);
        const std::string what = Show(row.forward) + ", up " + Show(row.up);
        // Ends the test at the first bad row, since the checks below say nothing useful about a
        // rotation containing NaN.
        ASSERT_TRUE(Finite(q)) << what;
        // Normalized because a forward vector need not have unit length: one row uses a length of
        // 1e-3.
        EXPECT_TRUE(Near(q * Vector3::forward, row.forward.Normalized(), 1e-4f)) << what;
        // The resulting up must be at a right angle to forward, whichever side it points to.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up, row.forward.Normalized()), 0.0f, 1e-4f) << what;
    }
}

TEST(MathTest, SmoothDampNeverOvershoots) {
    // At speed 100 a step of 0.02 would cover about 2, well past the target 1. The result must
    // stop exactly on the target with its velocity cleared, or the next step would carry on beyond
    // it.
    float velocity = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, velocity, 0.3f, Mathf::Infinity, 0.02f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    float position = 0.0f;
    velocity = 0.0f;
    // 300 frames at 60 per second are 5 seconds, more than 16 times the smoothing time, so the
    // value has had time to settle.
    for (int frame = 0; frame < 300; ++frame) {
        const float next = Mathf::SmoothDamp(position, 1, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // From rest the value may neither turn back nor pass the target. The same velocity is
        // handed on through the loop, as a caller would do each frame.
        ASSERT_GE(next, position) << "frame " << frame;
        ASSERT_LE(next, 1.0f) << "frame " << frame;
        position = next;
    }
    EXPECT_NEAR(position, 1.0f, 1e-3f);

    // The vector form of the same case: one unit away, heading for the target at 100 per second.
    Vector3 velocity3{0, 0, -100};
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::forward, Vector3::zero, velocity3, 0.3f, Mathf::Infinity, 0.02f),
              Vector3::zero);
    EXPECT_EQ(velocity3, Vector3::zero);
}

TEST(MathTest, SmoothDampMaxSpeedActsAsANearerTarget) {
    // Limiting the change to maxSpeed · smoothTime means a far target pulls like one that close.
    float farVelocity = 0.0f;
    float nearVelocity = 0.0f;
    // maxSpeed 1 times smoothTime 1 limits the pull to a distance of 1, so the target 100 acts
    // like the target 1 in the next call. Value and velocity must both agree, otherwise later
    // frames would drift apart.
    const float far = Mathf::SmoothDamp(0, 100, farVelocity, 1, 1, 0.1f);
    const float near = Mathf::SmoothDamp(0, 1, nearVelocity, 1, Mathf::Infinity, 0.1f);
    EXPECT_FLOAT_EQ(far, near);
    EXPECT_FLOAT_EQ(farVelocity, nearVelocity);

    Vector3 farVelocity3;
    Vector3 nearVelocity3;
    // The offset (60, 0, 80) has length 100 and is limited to length 1 along its direction, giving
    // (0.6, 0, 0.8). Limiting each axis separately would give (1, 0, 1) and bend the path.
    const Vector3 far3 = Vector3::SmoothDamp(Vector3::zero, {60, 0, 80}, farVelocity3, 1, 1, 0.1f);
    const Vector3 near3 = Vector3::SmoothDamp(Vector3::zero, {0.6f, 0, 0.8f}, nearVelocity3, 1, Mathf::Infinity, 0.1f);
    EXPECT_TRUE(Near(far3, near3, 1e-6f)) << Show(far3) << " vs " << Show(near3);
    EXPECT_TRUE(Near(farVelocity3, nearVelocity3, 1e-5f));

    Vector3 velocity3;
    // The same 15/34 case as in the scalar table, so both forms must give 150/34, about 4.412.
    const Vector3 spring = Vector3::SmoothDamp({10, 0, 0}, Vector3::zero, velocity3, 0.1f, Mathf::Infinity, 0.1f);
    EXPECT_TRUE(Near(spring, {150.0f / 34.0f, 0, 0}, 1e-4f)) << Show(spring);
}

// With a zero time step and the value already on its target, a velocity worked out as distance
// over time would be 0/0. The exact comparisons also fail on NaN, so they show that value and
// velocity are left alone.
TEST(MathTest, SmoothDampWithoutTimeChangesNothing) {
    float velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1, 1, velocity, 0.3f, Mathf::Infinity, 0), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    Vector3 velocity3{1, 2, 3};
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::one, Vector3::one, velocity3, 0.3f, Mathf::Infinity, 0), Vector3::one);
    EXPECT_EQ(velocity3, (Vector3{1, 2, 3}));
}

} // namespace
} // namespace engine
