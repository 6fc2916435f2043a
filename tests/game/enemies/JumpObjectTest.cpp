/*
 * Checks the velocity a jump pad gives a brawler by calling GetJumpForce directly, with no physics
 * step. The answer is either the launch velocity or the brawler's own velocity unchanged, and the
 * last log line tells which was chosen and, on a refusal, the angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneFixture.h"
#include "game/enemies/JumpObject.h"

namespace {

using engine::Vector3;

class JumpObjectTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::TypeRegistry::Get().Add<game::JumpObject>("JumpObject");
    }
};

// A pad of power 8 at (0, 0, 10) facing +z; the brawler's place and walking velocity vary.
TEST_F(JumpObjectTest, LaunchesOnlyBrawlersThatStandOrWalkWithinTenDegreesOfTheLaunch) {
    // A unit walking velocity on the level, turned the given number of degrees from +z.
    const auto off = [](float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        return Vector3(std::sin(r), 0, std::cos(r));
    };
    struct Case {
        const char* name;
        bool center;
        Vector3 pos, vel;
        Vector3 expected;
        const char* log;
    };
    // A plain pad launches along its forward at its power. A centre pad launches 8 up plus 8 level
    // towards itself, so the direction flips to -z from z 14 and vanishes right above it. That
    // launch climbs at 45 degrees, which is why walking level straight at it is refused. The 9.5
    // and 10.5 cases sit on either side of the 10 degree limit.
    const Case cases[] = {
        {"walking along the pad's forward", false, {0, 0, 9}, {0, 0, 3}, {0, 0, 8}, "Stickman Jumped"},
        {"standing still", false, {0, 0, 9}, {0, 0, 0}, {0, 0, 8}, "Stickman Jumped"},
        {"walking away from the launch", false, {0, 0, 11}, {0, 0, -3}, {0, 0, -3}, "Stickman Walking: 180"},
        {"nine and a half degrees off", false, {0, 0, 9}, off(9.5f), {0, 0, 8}, "Stickman Jumped"},
        {"ten and a half degrees off", false, {0, 0, 9}, off(10.5f), off(10.5f), "Stickman Walking: 10.5"},
        {"a centre pad ahead of a standing brawler", true, {0, 0, 6}, {0, 0, 0}, {0, 8, 8}, "Stickman Jumped"},
        {"a centre pad behind a standing brawler", true, {0, 0, 14}, {0, 0, 0}, {0, 8, -8}, "Stickman Jumped"},
        {"above the centre", true, {0, 3, 10}, {0, 0, 0}, {0, 8, 0}, "Stickman Jumped"},
        {"walking level straight at a centre pad", true, {0, 0, 6}, {0, 0, 3}, {0, 0, 3}, "Stickman Walking: 45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        engine::GameObject& go = world->CreateGameObject("Pad");
        go.transform().SetPosition({0, 0, 10});
        game::JumpObject& pad = *go.AddComponent<game::JumpObject>();
        pad.power = 8.0f;
        pad.center = c.center;
        EXPECT_EQ(pad.GetJumpForce(c.pos, c.vel), c.expected);
        // Stops here if nothing was logged, because taking the last line of an empty list is
        // undefined.
        ASSERT_FALSE(engine::Debug::Lines().empty());
        const std::string& log = engine::Debug::Lines().back().text;
        // Tests for a prefix only, so further digits of the angle may follow.
        EXPECT_EQ(log.rfind(c.log, 0), 0u) << log;
    }
}

} // namespace
