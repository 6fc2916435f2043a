/*
 * Checks what a hero gains from touching an orb or a light rune, and that each pickup pays once
 * and never to a dead hero. Load builds the hero's stage with both pickups parked out of its way;
 * Touch then moves one onto the hero and runs a few frames, so the engine's own trigger events
 * carry it to the collecting code. The tests read the result from the hero, its weapons and the
 * count of sounds started. The last test needs no stage and calls the rune's bonus formula
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HeroFixture.h"
#include "game/core/Macros.h"
#include "game/course/CourseTypes.h"
#include "game/course/LightRune.h"
#include "game/course/Orb.h"
#include "game/player/Collector.h"
#include "game/player/Sword.h"
#include "game/player/Wand.h"

namespace herotest {
namespace {

// A pickup parked beside the course, moved onto the standing hero when a test says so. It has two
// trigger colliders, as orbs with a body and a halo do: both enter the pickup volume in one step.
std::string Pickup(const std::string& name, const std::string& component) {
    // The text ends in a comma and a line break, as HeroTest::Load needs of its extra objects. The
    // child named after the pickup with Mesh added is what the component's mesh field refers to.
    return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "layer": "Pickup", "transform": {"position": [4, 1, 0]}, "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.6}, )" +
           component + R"(]},
      {"name": ")" + name + R"(Mesh", "parent": ")" + name + R"("},
)";
}

class CollectorTest : public HeroTest {
protected:
    // The course types must be registered before Load reads a scene that names Orb and LightRune.
    void SetUp() override {
        HeroTest::SetUp();
        game::RegisterCourseTypes();
    }
    // The fields are spliced in after a comma, so pass at least one, with no trailing comma, or
    // the scene is not valid JSON.
    void Load(const std::string& orbFields) {
        HeroTest::Load(Box("Floor", "[0, -0.5, 20]", "[10, 1, 60]") +
                       Pickup("Orb", R"({"type": "Orb", "mySFX": "pickup", "Mesh": {"object": "OrbMesh"}, )" + orbFields + "}") +
                       Pickup("Rune", R"({"type": "LightRune", "mySFX": "rune", "mesh": {"object": "RuneMesh"}})"));
        // The hero must stand before a pickup is touched: in the air AddPower multiplies each
        // gain, and an essense of 40 would not add exactly 40.
        ASSERT_TRUE(UntilGrounded());
    }
    // Puts the pickup where the hero stands and lets a few frames pass.
    void Touch(const char* pickup) {
        // The hero's position is at its feet, so one unit up puts the pickup at its body.
        game->Find(pickup)->transform().SetPosition(hero->transform().position() + engine::Vector3(0, 1, 0));
        Frames(3);
    }
};

TEST_F(CollectorTest, AnOrbAppliesItsWholePayloadOnceInOrder) {
    Load(R"("essense": 40, "aegis": true, "health": 1, "multiMelee": 3, "multiRange": 1, "regenTimer": 4, "speedTimer": 6)");
    hero->health = 1.0f;
    engine::Handle<engine::GameObject> orb(game->Find("Orb"));
    Touch("Orb");
    EXPECT_FLOAT_EQ(hero->power, 40.0f) << "two colliders in one step, one payload";
    EXPECT_TRUE(hero->AegisProtection);
    // At least 2, not exactly: the payload also starts regeneration, which heals on its first
    // frame.
    EXPECT_GE(hero->health, 2.0f);
    EXPECT_FLOAT_EQ(hero->mySword->multi, 3.0f);
    EXPECT_FLOAT_EQ(hero->myWand->multi, 1.0f) << "a ranged multiplier of exactly 1 starts nothing";
    EXPECT_GT(hero->timerRegen, 3.0f);
    EXPECT_FLOAT_EQ(hero->speedMulti, 2.0f);
    EXPECT_FALSE(hero->ShadowVeil);
    EXPECT_FALSE(orb) << "collected and gone";
    EXPECT_EQ(Played("pickup"), 1);
}

// A plain orb (its multipliers at their default 1) must not cut short a weapon power-up that runs.
TEST_F(CollectorTest, AnOrbWithoutAWeaponMultiplierLeavesARunningOneAlone) {
    Load(R"("essense": 10)");
    hero->SetMultiMelee(3.0f);
    hero->SetMultiRange(2.0f);
    // A second of countdown makes a restart visible: a timer set back to its full length would
    // read higher than the values taken here.
    Frames(60);
    const float melee = hero->timerMelee, range = hero->timerRange;
    Touch("Orb");
    EXPECT_FLOAT_EQ(hero->mySword->multi, 3.0f);
    EXPECT_FLOAT_EQ(hero->myWand->multi, 2.0f);
    EXPECT_LT(hero->timerMelee, melee) << "not started again";
    EXPECT_LT(hero->timerRange, range);
}

TEST_F(CollectorTest, ADeadHeroCollectsNothing) {
    Load(R"("essense": 40)");
    hero->Hurt(100.0f, engine::Vector3::zero);
    // Read after the hit, so that only the pickups could change it. Nothing in this stage respawns
    // the hero, so it stays dead through both touches.
    const float power = hero->power;
    Touch("Orb");
    Touch("Rune");
    EXPECT_FLOAT_EQ(hero->power, power);
    ASSERT_NE(game->Find("Orb"), nullptr);
    EXPECT_FALSE(game->Find("Orb")->GetComponent<game::Orb>()->Collected()) << "left for the respawned hero";
    EXPECT_FALSE(game->Find("Rune")->GetComponent<game::LightRune>()->Collected());
}

TEST_F(CollectorTest, ALightRunePaysPowerTimesTierToTheDifficultysExponentOnce) {
    Load(R"("essense": 0)");
    game::Macros::Tier = 2;
    hero->power = 100.0f;
    Touch("Rune");
    // The gain is cut to a whole number: with an exponent of 1.15, 100 * 2^1.15 is about 221.9 and
    // pays 221.
    const int gain = static_cast<int>(100.0 * std::pow(2.0, static_cast<double>(game::Macros::rate[game::Macros::Difficulty])));
    EXPECT_FLOAT_EQ(hero->power, 100.0f + static_cast<float>(gain));
    EXPECT_EQ(Played("rune"), 1);
}

TEST(LightRuneBonusTest, IsWholeAndStaysWithinTheIntRange) {
    struct Case {
        float power;
        int tier;
        float exponent;
        int gain;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In turn: a fraction is dropped, tier 0 and power 0 pay nothing, 1e30 * 50^2 stops at the
    // largest int, and NaN pays 0. The last two need their own handling, since converting such a
    // float to int is undefined in C++.
    for (const Case& c : {Case{123.9f, 1, 1.15f, 123}, Case{100.0f, 0, 1.15f, 0}, Case{0.0f, 9, 2.0f, 0},
                          Case{1e30f, 50, 2.0f, std::numeric_limits<int>::max()}, Case{nan, 2, 1.0f, 0}}) {
        SCOPED_TRACE(c.power);
        EXPECT_EQ(game::LightRune::Bonus(c.power, c.tier, c.exponent), c.gain);
    }
}

} // namespace
} // namespace herotest
