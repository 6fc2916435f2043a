/*
 * Checks what floats over or frames the action: health bars, rising popups and countdown labels.
 * SetUp loads the stage scene, places the world canvas and keeps the camera's transform, because
 * popups start from the camera's pose and fade by their place in its view. Popups and labels are
 * made through the world canvas, whereas the bars are fetched from their own objects and updated
 * directly. Most effects show only after a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stage/CanvasHealth.h"
#include "game/stage/CanvasWorld.h"
#include "game/stage/Healthbar.h"
#include "game/stage/TextPop.h"
#include "game/stage/TextTimer.h"
#include "tests/game/stage/StageWorld.h"

namespace {

// Counts lines, not occurrences: a line that contains the text twice still adds one.
int LogLinesWith(std::string_view text) {
    int n = 0;
    for (const auto& line : engine::Debug::Lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class IndicatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.Scene("Kingdom.json", "");
        stage.Scene("StageA.json", stagetest::kStageBasics);
        ASSERT_TRUE(stage.Load(1));
        world = stage.Place("HUD/WorldCanvas").GetComponent<game::CanvasWorld>().Get();
        camera = &stage.Find("Main Camera")->transform();
    }
    stagetest::StageWorld stage;
    game::CanvasWorld* world = nullptr;
    engine::Transform* camera = nullptr;
};

TEST_F(IndicatorsTest, BarsShowTheShareOfTheirWidthAndTheNumberWhole) {
    auto& enemy = *stage.Place("HUD/EnemyHealth").GetComponent<game::CanvasHealth>();
    auto& hero = *stage.Place("HUD/GameCanvas").GetComponentsInChildren<game::Healthbar>().at(0);
    const struct {
        // The share is the amount divided by the maximum, held at 0 from below: 2.4 of 3 gives 0.8
        // of the width, and -4 of 3 gives none. The number is rounded to the nearest whole, so 2.4
        // reads 2 and 2.5 reads 3, and an empty bar shows no number.
        float am, mam, share;
        const char* number;
    } cases[] = {{5, 10, 0.5f, "5"}, {10, 10, 1.0f, "10"}, {0, 10, 0.0f, ""}, {2.4f, 3, 0.8f, "2"},
                 {2.5f, 3, 2.5f / 3, "3"}, {-4, 3, 0.0f, ""}};  // an overkill hit: empty, not inside out
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.am << " of " << c.mam);
        // Each bar is paired with the full size it remembers, since the two differ in type and may
        // differ in width.
        for (auto [bar, full] : {std::pair{enemy.myBar.Get(), enemy.barsize}, std::pair{hero.myBar.Get(), hero.barsize}}) {
            ASSERT_GT(full.x, 0.0f);
            if (bar == enemy.myBar.Get()) enemy.UpdateBar(c.am, c.mam);
            else hero.UpdateBar(c.am, c.mam);
            EXPECT_NEAR(bar->GetComponent<engine::RectTransform>()->size().x, c.share * full.x, 1e-3f);
            EXPECT_FLOAT_EQ(bar->GetComponent<engine::RectTransform>()->size().y, full.y);
        }
        EXPECT_EQ(enemy.Text->text, c.number);
    }
}

TEST_F(IndicatorsTest, ABarWithAMaximumOfZeroKeepsWhatItShowedAndSaysSoOnce) {
    auto& enemy = *stage.Place("HUD/EnemyHealth").GetComponent<game::CanvasHealth>();
    // Gives the bar a known state of three quarters and the text 3, which the two refused updates
    // must leave standing.
    enemy.UpdateBar(3, 4);
    const engine::Vector2 before = enemy.myBar->GetComponent<engine::RectTransform>()->size();
    enemy.UpdateBar(3, 0);
    enemy.UpdateBar(1, 0);
    EXPECT_EQ(enemy.myBar->GetComponent<engine::RectTransform>()->size(), before);
    EXPECT_EQ(enemy.Text->text, "3");
    EXPECT_EQ(LogLinesWith("a bar's maximum must be above 0"), 1);
}

TEST_F(IndicatorsTest, TheHerosBarFlashesOnALossAndNotOnAGain) {
    auto& bar = *stage.Place("HUD/GameCanvas").GetComponentsInChildren<game::Healthbar>().at(0);
    const engine::Color own = bar.myBar->color;
    // The first call has no earlier value to compare with, and the second brings the same one, so
    // neither may start a flash.
    bar.UpdateBar(3, 3);
    bar.UpdateBar(3, 3);
    stage.Frame();
    EXPECT_EQ(bar.myBar->color, own) << "the first show and an unchanged value are no loss";
    bar.UpdateBar(2, 3);
    stage.Frame();
    EXPECT_NE(bar.myBar->color, own);
    // One frame more than the flash lasts, so its end is surely passed.
    stage.Frames(static_cast<int>(game::Healthbar::FlashSeconds * 60) + 1);
    EXPECT_EQ(bar.myBar->color, own);
    bar.UpdateBar(3, 3);
    stage.Frame();
    EXPECT_EQ(bar.myBar->color, own);
}

TEST_F(IndicatorsTest, APopupStartsFiveUnitsBeforeTheCameraFliesAwayAndUpAndGoesAfterASecond) {
    // A turn of 90 degrees about y swings the view from +z to +x, so five units ahead of (3, 2,
    // -7) is (8, 2, -7).
    camera->SetPositionAndRotation({3, 2, -7}, engine::Quaternion::Euler(0, 90, 0));  // looking along +x
    world->Popup("+12.5");
    auto* pop = stage.FindComponent<game::TextPop>("Popup Text");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Text->text, "+12.5");
    EXPECT_EQ(pop->transform().parent(), &world->transform());
    EXPECT_TRUE(pop->transform().position() == engine::Vector3(8, 2, -7));
    int frames = 0;
    engine::Vector3 last;
    // The popup is looked up anew before each pass, so the pointer is not read once its object is
    // gone. The limit of 100 keeps a popup that never ends from hanging the test.
    while (stage.FindComponent<game::TextPop>("Popup Text") && frames < 100) {
        last = pop->transform().position();
        stage.Frame();
        ++frames;
    }
    // 60 frames make exactly one second, which is not yet past it.
    EXPECT_EQ(frames, 61);
    // The last position is read before the final frame, so it shows one second of flight: 10
    // forward and 5 up. The tolerances are just over one frame's travel, which is about 0.17 and
    // 0.08.
    EXPECT_NEAR(last.x - 8, 10.0f, 0.2f);
    EXPECT_NEAR(last.y - 2, 5.0f, 0.1f);
    EXPECT_NEAR(last.z + 7, 0.0f, 1e-3f);
}

TEST_F(IndicatorsTest, APopupFadesAsItRisesIntoTheTopOfTheScreenAndKeepsItsColour) {
    camera->SetPositionAndRotation({0, 0, 0}, engine::Quaternion::identity);  // looking along +z
    const struct {
        float height;  // metres above the view's centre line, 5 m ahead
        float least, most;
    } cases[] = {{0.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.3f, 0.1f, 0.9f}, {2.4f, 0.0f, 0.0f}, {-2.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        world->Popup("+3");
        auto* pop = stage.FindComponent<game::TextPop>("Popup Text");
        ASSERT_NE(pop, nullptr);
        const engine::Color own = pop->Text->color;
        pop->transform().SetPosition({0, c.height, 5});
        stage.Frame();
        // The limits are shares of the popup's own opacity, so the check holds even if its colour
        // is not fully opaque to begin with.
        EXPECT_GE(pop->Text->color.a, c.least * own.a - 1e-4f);
        EXPECT_LE(pop->Text->color.a, c.most * own.a + 1e-4f);
        EXPECT_EQ(pop->Text->color.r, own.r);
        // The old popup must be gone before the next round, or the search by name could find it
        // instead of the new one.
        engine::Destroy(&pop->gameObject());
        stage.Frame();
    }
}

TEST_F(IndicatorsTest, IndicatorsTurnTheirReadableSideToTheCamera) {
    world->Popup("+1");
    game::TextTimer& label = *world->Timer({0, 1, 10});
    auto& enemy = stage.Place("HUD/EnemyHealth");
    // Set off to the side, so that facing the camera takes a real turn and not just the default
    // direction.
    enemy.transform().SetPosition({-6, 0, 8});
    stage.Frame();
    for (engine::Transform* t : std::vector<engine::Transform*>{&stage.Find("Popup Text")->transform(), &label.transform(), &enemy.transform()}) {
        SCOPED_TRACE(t->gameObject().name());
        // A world canvas is read from its -z side.
        const engine::Vector3 toCamera = (camera->position() - t->position()).Normalized();
        // The product of two unit vectors is 1 when they point the same way; a slack of 0.001
        // allows about 2.6 degrees.
        EXPECT_NEAR(engine::Vector3::Dot(-t->forward(), toCamera), 1.0f, 1e-3f);
    }
}

TEST_F(IndicatorsTest, ACountdownLabelStandsWhereAskedUntilItsOwnerRemovesIt) {
    engine::Handle<game::TextTimer> label = world->Timer({1, 2, 3});
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->transform().position() == engine::Vector3(1, 2, 3));
    label->TextSet("4.5s");
    // Five seconds pass, more than the 4.5 on the label, yet neither the text nor the label
    // changes: it does not count down by itself.
    stage.Frames(300);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text->text, "4.5s");
    label->TextDestroy();
    // The removal is complete after a frame, and the handle then reads as empty.
    stage.Frame();
    EXPECT_FALSE(label);
}

} // namespace
