/*
 * Checks how a finish target turns the spot where the hero arrives into a score multiplier and a
 * won stage. The zone rule is tested first as a plain function on lists of points, then target
 * components on bare objects, then the finishes of the real stages 1 and 6. Most tests call Check
 * directly with a placed hero; the stage 6 test instead lets the running game notice the overlap.
 * Results are read from the static Macros and RunStats values, the manager's finished flag and the
 * clips the audio device recorded.
 */
#include "game/course/FinishBullseye.h"

#include "engine/camera/OrbitCamera.h"
#include "engine/math/TextFormat.h"
#include "game/core/Macros.h"
#include "game/core/RunStats.h"
#include "game/course/Finish.h"
#include "game/course/FinishPillar.h"
#include "game/stage/Manager.h"
#include "tests/game/course/CourseFixture.h"

namespace {

using engine::Vector3;
using game::FinishBullseye;

// The cases pin a walk outward from the second point: the first one strictly farther from the
// centre than the hero gives the zone just before it, and if none is, the last zone holds. A hero
// 5 m out passes the points at 2 and 4 m and stops at the one at 6 m, so zone 2. Equal distance
// does not stop the walk, which puts an edge in the outer zone.
TEST(FinishBullseyeZoneTest, TheFirstPointFartherOutThanTheHeroEndsTheWalk) {
    // Centre at (10, 0, 10); inner edges of zones 1-3 at 2, 4 and 6 metres.
    const std::vector<Vector3> rings{{10, 0, 10}, {12, 0, 10}, {10, 0, 14}, {4, 0, 10}};
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Vector3 hero;
        int zone;
    } cases[] = {
        {"exactly above the centre", rings, {10, 5, 10}, 0},
        {"inside the bullseye", rings, {11, 0, 10}, 0},
        {"exactly on zone 1's inner edge", rings, {10, 0, 12}, 1},
        {"exactly on zone 3's inner edge", rings, {16, 0, 10}, 3},
        {"between 2 and 3", rings, {10, 0, 5}, 2},
        {"farther out than every point", rings, {40, 0, -30}, 3},
        {"height makes no difference", rings, {10, -30, 13}, 1},
        {"a single point: always zone 0", {{0, 0, 0}}, {25, 0, 0}, 0},
        {"unsorted: the first farther point decides", {{0, 0, 0}, {5, 0, 0}, {1, 0, 0}, {9, 0, 0}}, {3, 0, 0}, 0},
        {"unsorted, beyond the first", {{0, 0, 0}, {5, 0, 0}, {1, 0, 0}, {9, 0, 0}}, {6, 0, 0}, 2},
        {"no points", {}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FinishBullseye::Zone(c.points, c.hero), c.zone) << c.name;
}

class FinishTest : public coursetest::CourseTest {};

// The removal shows only after a frame has run. The handles returned by AddComponent then test
// false, so they can be checked after their components are gone.
TEST_F(FinishTest, ATargetWithoutAFinishBesideItRemovesItself) {
    engine::GameObject& bare = game.world->CreateGameObject("Bare");
    const auto bullseye = bare.AddComponent<FinishBullseye>();
    const auto pillar = bare.AddComponent<game::FinishPillar>();
    game.Frame();
    EXPECT_FALSE(bullseye);
    EXPECT_FALSE(pillar);
    EXPECT_EQ(game.Find("Bare"), &bare) << "the object itself stays";

    engine::GameObject& paired = game.world->CreateGameObject("Paired");
    const auto finish = paired.AddComponent<game::Finish>();
    const auto kept = paired.AddComponent<FinishBullseye>();
    game.Frame();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->theFinale, finish);
}

TEST_F(FinishTest, ABullseyeWhoseListsFallShortIsSkippedWithALine) {
    engine::GameObject& go = game.world->CreateGameObject("Short");
    go.AddComponent<game::Finish>();
    const auto bullseye = go.AddComponent<FinishBullseye>();
    // Two points, the centre and one ring, make two zones, so two clips match while the single
    // multiplier falls short.
    bullseye->Point = {&go.transform(), &game.world->CreateGameObject("Ring").transform()};
    bullseye->multi = {1.0f};  // one for two zones
    bullseye->SFX = {Clip("finish_zone"), Clip("finish_zone")};
    bullseye->Check(Hero());
    EXPECT_TRUE(engine::Debug::Contains("FinishBullseye on 'Short': needs a centre point and a clip and multiplier per zone"));
    EXPECT_TRUE(Played().empty());
}

} // namespace

namespace {

// Stage 1's own finish, its manager and its hero.
class StageFinishTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests can use both
        // pointers unchecked.
        ASSERT_TRUE(game.world->LoadSceneNow(1));
        game.Frame();
        bullseye = game.FindComponent<FinishBullseye>("Bullseye");
        hero = game.FindComponent<game::Player>("Hero");
        ASSERT_TRUE(bullseye && hero);
        centre = bullseye->Point.front()->position();
    }
    std::vector<std::string> Played() const { return game.Played(); }
    // Must stay declared before game, which takes its path while being constructed.
    TempDir data;
    gametest::GameWorld game{data.path()};
    FinishBullseye* bullseye = nullptr;
    game::Player* hero = nullptr;
    Vector3 centre;
};

TEST_F(StageFinishTest, TheZoneWhereTheHeroArrivesSetsTheMultiplierAndALaterEntryOnlyOverwritesIt) {
    auto& manager = *game.FindComponent<game::Manager>("Manager");
    engine::GameObject* camera = game.Find("Finish Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->activeSelf()) << "the finish camera waits for the finale";
    // Drops whatever sounded while the stage started, so the lists below hold just the clips that
    // Check causes.
    game.device().ClearPlayed();
    // The count is static and may already hold wins from other tests in the process, so only the
    // difference is compared.
    const int won = game::RunStats::stagesWon;

    hero->transform().SetPosition(centre + Vector3(0.5f, 0.3f, 0.0f));
    bullseye->Check(*hero);
    EXPECT_EQ(game::Macros::ScoreMultiplier, bullseye->multi.front()) << "the gold bullseye";
    EXPECT_TRUE(manager.finished);
    EXPECT_TRUE(hero->Finished);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(camera->GetComponent<engine::OrbitCamera>()->lookAt.Get(), &hero->transform());
    EXPECT_EQ(Played(), (std::vector<std::string>{"zone_5", "finish"})) << "the zone's clip, then the win's";

    // Farther out than every ring: the outer zone, its clip; the stage stays won once.
    hero->transform().SetPosition(centre + Vector3(0.0f, 0.0f, -30.0f));
    bullseye->Check(*hero);
    EXPECT_EQ(game::Macros::ScoreMultiplier, 1.0f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"zone_5", "finish", "zone_1"})) << "won once, sounded once";
    game.Frame();
    EXPECT_EQ(game::RunStats::stagesWon, won + 1);
}

// Stage 6's two pillars behind the target's corners catch a hero that flies wide of it: each one,
// entered, finishes the stage at its own fixed multiplier.
TEST(StageSixPillarTest, EachSidePillarFinishesTheStageAtItsMultiplier) {
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "left" : "right");
        // A new folder and world for each side, so the first pillar's finished stage cannot
        // satisfy the second pass.
        TempDir data;
        gametest::GameWorld game{data.path()};
        ASSERT_TRUE(game.world->LoadSceneNow(6));
        game.Frame();
        auto* hero = game.FindComponent<game::Player>("Hero");
        auto& manager = *game.FindComponent<game::Manager>("Manager");
        const game::FinishPillar* pillar = nullptr;
        // Picks the pillar by position: x times side is positive only when the pillar stands on
        // the wanted side of x = 0.
        for (engine::GameObject* root : game.world->RootObjects())
            for (const auto& p : root->GetComponentsInChildren<game::FinishPillar>())
                if (p->transform().position().x * side > 0.0f) pillar = p.Get();
        ASSERT_NE(pillar, nullptr) << "the pillar keeps its finish";
        hero->transform().SetPosition(pillar->transform().position() + Vector3(0, 0.5f, 0));
        // Check is not called here; the frames let the game itself detect the hero inside the
        // pillar's volume.
        game.Frames(3);
        EXPECT_TRUE(manager.finished);
        EXPECT_EQ(game::Macros::ScoreMultiplier, 4.0f);
    }
}

TEST_F(StageFinishTest, EveryZoneIsLabelledWithItsMultiplierFromCoolToGold) {
    std::vector<std::string> labels;
    // The same text is used to find the sign object and to compare what it shows, so changing a
    // multiplier in the stage means changing its sign's name and text too.
    for (float m : bullseye->multi) labels.push_back("x" + engine::ToText(m));
    for (const std::string& label : labels) {
        engine::GameObject* sign = game.Find("Label " + label);
        ASSERT_NE(sign, nullptr) << label;
        EXPECT_EQ(sign->GetComponentsInChildren<engine::Text>().front()->text, label);
    }
    ASSERT_GE(bullseye->Point.size(), 4u);
    // Strictly less: two neighbouring zones with equal multipliers fail as well.
    for (std::size_t k = 1; k < bullseye->multi.size(); ++k) EXPECT_LT(bullseye->multi[k], bullseye->multi[k - 1]) << "outer zones pay less";
}

} // namespace
