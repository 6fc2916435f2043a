#include <gtest/gtest.h>

#include "HeroFixture.h"

namespace herotest {
namespace {

// The hero runs along +z over real colliders; each jump its sensors ask for plays the jump clip.
class SensorsTest : public HeroTest {
protected:
    // Runs until the hero's z passes `z` (at most `limit` frames).
    void RunTo(float z, int limit = 600) {
        for (int i = 0; i < limit && hero->transform().position().z < z; ++i) Frames(1);
    }
};

TEST_F(SensorsTest, RunningOffAnEdgeJumpsOnceAndCrossingOntoTheNextTileDoesNot) {
    Load(Box("Near", "[0, -0.5, 0]", "[6, 1, 10]") + Box("Next", "[0, -0.5, 10]", "[6, 1, 10]"));
    Tap();
    RunTo(9.0f);
    EXPECT_EQ(Played("jump"), 0) << "the seam between two tiles is no ledge";
    EXPECT_TRUE(hero->grounded);
    float rise = 0.0f;
    for (int i = 0; i < 240 && hero->transform().position().z < 18.0f; ++i) {
        Frames(1);
        rise = std::max(rise, hero->myVelocity.y);
    }
    EXPECT_EQ(Played("jump"), 1) << "leaving the last tile launches a jump";
    EXPECT_GT(rise, 9.0f) << "with the full jump speed";
    for (int i = 0; i < 120; ++i) Frames(1);
    EXPECT_EQ(Played("jump"), 1) << "falling on gives no second jump";
}

TEST_F(SensorsTest, AWallGivesOneAirJumpUntilTheHeroLandsAndComesBack) {
    // The wall in two pieces: rising along it the sensor meets the upper one while still on the
    // lower, which must not hop it again.
    Load(Box("Floor", "[0, -0.5, 0]", "[10, 1, 30]") + Box("WallLow", "[0, 1.25, 8]", "[10, 2.5, 1]", "Default") +
         Box("WallHigh", "[0, 16.25, 8]", "[10, 27.5, 1]", "Default"));
    Tap();
    RunTo(6.5f);
    for (int i = 0; i < 30 && Played("jump") == 0; ++i) Frames(1);
    EXPECT_EQ(Played("jump"), 1) << "the first bump hops";
    ASSERT_TRUE(UntilGrounded());
    Frames(30);
    EXPECT_EQ(Played("jump"), 1) << "meeting the upper piece and sliding down the wall hop nothing more";
    hero->transform().SetPosition({0, 0, 2});  // set back from the wall; it runs into it again
    for (int i = 0; i < 240 && Played("jump") == 1; ++i) Frames(1);
    EXPECT_EQ(Played("jump"), 2) << "landed and back at the wall: a new hop";

    // A wall switched off while touched sends no end of contact; only the landing re-arms.
    Frames(3);
    game->Find("WallLow")->SetActive(false);
    game->Find("WallHigh")->SetActive(false);
    hero->transform().SetPosition({0, 0, -12});
    ASSERT_TRUE(UntilGrounded());
    game->Find("WallLow")->SetActive(true);
    game->Find("WallHigh")->SetActive(true);
    for (int i = 0; i < 240 && Played("jump") == 2; ++i) Frames(1);
    EXPECT_EQ(Played("jump"), 3);
}

} // namespace
} // namespace herotest
