#include "game/stage/GameCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameEvent.h"
#include "game/stage/PowerIcon.h"
#include "tests/game/stage/StageWorld.h"

namespace {

class GameCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.Scene("Kingdom.json", "");
        stage.Scene("StageA.json", stagetest::kStageBasics);
        ASSERT_TRUE(stage.Load(1));
        hud = &stage.Place("HUD/GameCanvas");
        canvas = hud->GetComponent<game::GameCanvas>().Get();
        stage.Frame();
    }
    // Follows a slot to its icon object, then to the icon's overlay and its rectangle. The slot is
    // not checked here, so it must be one of the row's 0 to 5.
    engine::RectTransform& Overlay(int slot) const {
        return *canvas->powIcon[static_cast<std::size_t>(slot)]->GetComponent<game::PowerIcon>()->Cooldown->GetComponent<engine::RectTransform>();
    }

    stagetest::StageWorld stage;
    engine::GameObject* hud = nullptr;
    game::GameCanvas* canvas = nullptr;
};

TEST_F(GameCanvasTest, IconsShowWithAFullOverlayThatShrinksInHeightOnly) {
    ASSERT_EQ(canvas->powIcon.size(), 6u);
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        // Measured before any call, as the later shares are taken from this size.
        const engine::Vector2 full = Overlay(slot).size();
        // With a height of zero, half and full would be equal and the checks below would prove
        // nothing.
        ASSERT_GT(full.y, 0.0f);
        canvas->UpdateIcon(slot, false);
        EXPECT_FALSE(canvas->powIcon[static_cast<std::size_t>(slot)]->activeSelf());
        canvas->UpdateIcon(slot, true);
        EXPECT_TRUE(canvas->powIcon[static_cast<std::size_t>(slot)]->activeSelf());
        canvas->UpdateIconCD(slot, 0.5f);
        EXPECT_FLOAT_EQ(Overlay(slot).size().x, full.x);
        EXPECT_FLOAT_EQ(Overlay(slot).size().y, full.y * 0.5f);
        canvas->UpdateIcon(slot, true);  // a new pickup of a running power-up
        EXPECT_FLOAT_EQ(Overlay(slot).size().y, full.y);
    }
}

// The hero divides each countdown by its last reload, which is 0 before the first pickup.
TEST_F(GameCanvasTest, AShareOutsideZeroToOneOrNotANumberStaysWithinTheIcon) {
    const engine::Vector2 full = Overlay(2).size();
    const struct {
        // Zero divided by zero is not a number, and each less-than or greater-than test on it is
        // false, so it can slip through a plain clamp. It has to end as an empty overlay, like
        // -0.5, while 1.7 ends as a full one.
        float percent, height;
    } cases[] = {{std::nanf(""), 0.0f}, {-0.5f, 0.0f}, {1.7f, full.y}, {0.25f, full.y * 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        canvas->UpdateIconCD(2, c.percent);
        EXPECT_FLOAT_EQ(Overlay(2).size().y, c.height);
    }
}

TEST_F(GameCanvasTest, ASlotOutsideTheRowIsLoggedAndSkipped) {
    // The row has six icons, so 6 is the first index past its end and -1 lies before its start.
    canvas->UpdateIcon(6, true);
    canvas->UpdateIconCD(-1, 0.5f);
    EXPECT_TRUE(engine::Debug::Contains("no icon in slot 6"));
    EXPECT_TRUE(engine::Debug::Contains("no icon in slot -1"));
}

TEST_F(GameCanvasTest, TheBackButtonShowsAtSpawnGoesAtTheFirstPressAndLoadsTheKingdom) {
    canvas->SetButtonGBTK(true);
    EXPECT_TRUE(canvas->ButtonBack->activeSelf());
    // The canvas is not called here: it hides the button in answer to the game's start event.
    game::GameEvent::current->PlayerStart();
    EXPECT_FALSE(canvas->ButtonBack->activeSelf());
    canvas->SetButtonGBTK(true);  // a respawn brings it back
    EXPECT_TRUE(canvas->ButtonBack->activeSelf());
    canvas->ButtonBack->GetComponent<engine::Button>()->Press();
    // The press only asks for the scene; the change is made during the next frame.
    stage.Frame();
    EXPECT_EQ(stage.world->ActiveSceneIndex(), 0);
}

// A life that has not started says so: a finger over the lane pulses from each spawn to the first
// touch, and a touch on it is the lane's (it starts the run), not the interface's.
TEST_F(GameCanvasTest, TheTouchPromptPulsesFromEachSpawnToTheFirstTouchAndLetsTheTouchThrough) {
    ASSERT_TRUE(canvas->touchPrompt);
    canvas->SetButtonGBTK(true);
    EXPECT_TRUE(canvas->touchPrompt->activeInHierarchy());
    // Its middle: where the thumb rests, the middle of the lower third.
    for (const engine::Vector2 at : {engine::Vector2{540, 420}, engine::Vector2{540, 340}, engine::Vector2{540, 150}})
        EXPECT_TRUE(engine::EventSystem::RaycastAll(engine::Screen::FromReference(at)).empty()) << "nothing of it catches the touch";
    const engine::Transform& finger = stage.Find("Finger")->transform();
    std::vector<float> heights;
    for (int i = 0; i < 66; i += 11) {
        heights.push_back(finger.localPosition().y);
        stage.Frames(11);
    }
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()), 10.0f)
        << "the finger presses down and comes up";
    game::GameEvent::current->PlayerStart();
    EXPECT_FALSE(canvas->touchPrompt->activeSelf());
    canvas->SetButtonGBTK(true);  // a respawn
    EXPECT_TRUE(canvas->touchPrompt->activeSelf());
}

TEST_F(GameCanvasTest, TheBannerReadsItsTypeHoldsThenPlaysOutAndGoes) {
    canvas->ShowCondition(0);
    // Type 0 has a text of its own and 3 does not. Showing both also proves that a second banner
    // does not replace the first.
    canvas->ShowCondition(3);
    const auto banners = engine::GameObject::FindGameObjectsWithTag("Popup");
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(stage.FindComponent<engine::Text>("Banner Text")->text, "Pass through the Gate");
    EXPECT_EQ(banners[1]->GetComponentsInChildren<engine::Text>()[0]->text, "Choose a gate") << "another type keeps the template's text";
    EXPECT_EQ(banners[0]->transform().parent(), &hud->transform());
    // In (0.35 s), the hold (2.5 s), out (0.3 s): gone within four seconds, not before three.
    stage.Frames(180);
    // The three phases add up to 3.15 s, or 189 frames: at 180 both banners still stand, and at
    // 240 both are gone.
    EXPECT_EQ(stage.Count("Condition Banner"), 2);
    stage.Frames(60);
    EXPECT_EQ(stage.Count("Condition Banner"), 0);
}

TEST_F(GameCanvasTest, AMessageShowsItsTextAndFreesItselfWhenItsAnimationEnds) {
    canvas->ShowMessage("Jump!");
    EXPECT_EQ(stage.FindComponent<engine::Text>("Message Text")->text, "Jump!");
    // The message must still be there after 110 frames, about 1.83 s, and be gone after 130, about
    // 2.17 s.
    stage.Frames(110);
    EXPECT_EQ(stage.Count("Message"), 1);
    stage.Frames(20);
    EXPECT_EQ(stage.Count("Message"), 0);
}

// The win card is the moment worth seeing: all of it on the screen on a portrait phone, a tall
// phone and a landscape desktop window, where the HUD is drawn larger than a fit of the whole
// portrait reference would draw it.
TEST_F(GameCanvasTest, TheWinCardFitsOnEveryScreenShape) {
    const auto underPanel = [](const engine::GameObject& o) {
        for (const engine::Transform* t = &o.transform(); t; t = t->parent())
            if (t->gameObject().name() == "End Panel") return true;
        return false;
    };
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        canvas->ShowPanel(true);
        stage.Frames(90);  // in and settled
        int drawn = 0;
        for (const auto& e : engine::UiSystem::Of(*stage.world)->Walk(true)) {
            if (!underPanel(e.graphic->gameObject())) continue;
            const engine::Vector3 lo = e.toOutput.MultiplyPoint3x4({e.rect.min.x, e.rect.min.y, 0});
            const engine::Vector3 hi = e.toOutput.MultiplyPoint3x4({e.rect.max().x, e.rect.max().y, 0});
            EXPECT_GE(std::min(lo.y, hi.y), -0.5f) << e.graphic->gameObject().name();
            EXPECT_LE(std::max(lo.y, hi.y), h + 0.5f) << e.graphic->gameObject().name();
            EXPECT_GE(std::min(lo.x, hi.x), -0.5f) << e.graphic->gameObject().name();
            EXPECT_LE(std::max(lo.x, hi.x), w + 0.5f) << e.graphic->gameObject().name();
            ++drawn;
        }
        EXPECT_GT(drawn, 3);
        engine::Destroy(stage.Find("End Panel"));
        stage.Frame();
    }
    engine::Screen::SetSize(540, 960);
}

} // namespace
