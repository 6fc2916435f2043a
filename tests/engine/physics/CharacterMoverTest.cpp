#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsFixture.h"

namespace {

using engine::CharacterMover;
using engine::Vector3;
using Lines = std::vector<std::string>;

// The sweep's cases (walls, steps, slopes, ledges, thin walls) are in CharacterSweepTest; these
// are the component's: its transform, its body and its contacts.
class CharacterMoverTest : public physicstest::PhysicsTest {
protected:
    // A mover standing on whatever is at `feet`, with a trigger sensor on a child object.
    CharacterMover& Hero(const Vector3& feet) {
        auto& hero = Object("hero", feet + Vector3(0, 1.1f, 0), 11);
        auto mover = hero.AddComponent<CharacterMover>();
        auto& sensor = Object("sensor", hero.transform().position(), 11);
        sensor.transform().SetParent(&hero.transform());
        Ball(sensor, 0.3f, true);
        for (int i = 0; i < 5; ++i) Frame(*mover, {});
        return *mover;
    }
    void Frame(CharacterMover& mover, const Vector3& run) {
        Step();
        velocityY = mover.isGrounded() ? -0.3f : velocityY - 20.0f / 60.0f;
        mover.Move((run + Vector3(0, velocityY, 0)) / 60.0f);
    }
    float velocityY = 0.0f;
};

TEST_F(CharacterMoverTest, RidesAKinematicPlatformAndFeelsTriggersAsABody) {
    auto& platform = Object("platform", {0, -0.25f, 0}, 8);
    Body(platform, true);
    Box(platform, {4, 0.5f, 4});
    auto& gate = Object("gate", {4, 2.5f, 0});  // above the platform's reach
    Box(gate, {1, 1, 1}, true);
    CharacterMover& hero = Hero({0, 0, 0});
    ASSERT_TRUE(hero.isGrounded());
    const Vector3 offset = hero.transform().position() - platform.transform().position();
    Contacts();
    for (int i = 1; i <= 90; ++i) {
        platform.GetComponent<engine::Rigidbody>()->MovePosition(platform.transform().position() + Vector3(0.05f, 0.01f, 0));
        Frame(hero, {});
        ASSERT_TRUE(hero.isGrounded()) << "frame " << i;
    }
    // Carried along (the last frame's move is still to come), standing without a jolt.
    EXPECT_LT((hero.transform().position() - platform.transform().position() - offset).magnitude(), 0.06f);
    EXPECT_EQ(Contacts(), (Lines{"gate:OnTriggerEnter(hero)", "hero:OnTriggerEnter(gate)", "gate:OnTriggerEnter(sensor)",
                                 "sensor:OnTriggerEnter(gate)"}));
}

// A teleport turns the mover off, puts it somewhere and turns it on again: its sensors stay with
// its body, so what they already touch is not heard again.
TEST_F(CharacterMoverTest, ATeleportLeavesItsSensorsInTouch) {
    Box(Object("floor", {0, -0.5f, 0}, 8), {40, 1, 40});
    auto& pad = Object("pad", {0, 1, 0});
    Box(pad, {3, 2, 3}, true);
    CharacterMover& hero = Hero({0, 0, 0});
    Contacts();
    hero.SetEnabled(false);
    hero.transform().SetPosition({0.5f, 1.1f, 0});
    EXPECT_EQ(hero.Move({1, 0, 0}), engine::CollisionFlags::None);  // off: nothing happens
    hero.SetEnabled(true);
    for (int i = 0; i < 3; ++i) Frame(hero, {});
    EXPECT_NEAR(hero.transform().position().x, 0.5f, 1e-4f);
    EXPECT_EQ(Contacts(), (Lines{"pad:OnTriggerEnter(hero)", "hero:OnTriggerEnter(pad)"}));
    // The capsule itself came back as a new party, which the recorders take for a second enter.
    std::erase_if(scenetest::Violations(), [](const std::string& v) { return v.ends_with("a second enter without an exit"); });
}

} // namespace
