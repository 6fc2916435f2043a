#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vector2;
using uitest::Heard;

class EventSystemTest : public uitest::UiTest {
protected:
    // Finger 0 down at `at`, moved through `path` one point a frame, then up, a frame each.
    void Gesture(Vector2 at, const std::vector<Vector2>& path = {}) {
        input->Down(Finger, at);
        Step();
        for (const Vector2& p : path) {
            input->Move(Finger, p);
            Step();
        }
        input->Up(Finger);
        Step();
    }
    std::vector<std::string> TakeHeard() {
        std::vector<std::string> out;
        out.swap(Heard());
        return out;
    }
};

TEST_F(EventSystemTest, TheTopmostTargetTakesTheTap) {
    engine::GameObject& back = Box("Back", {100, 100}, {400, 400});
    engine::GameObject& front = Box("Front", {300, 300}, {400, 400});  // a later sibling: drawn over
    Recorder(back, "back");
    Recorder(front, "front");
    Gesture({350, 350});
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"front:Down", "front:Init", "front:Up", "front:Click"}));
    Gesture({150, 150});
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"back:Down", "back:Init", "back:Up", "back:Click"}));
    // A child draws over its parent, and an element that is no raycast target lets the tap through.
    engine::GameObject& child = Box("Child", {0, 0}, {50, 50}, &back);
    Recorder(child, "child");
    Gesture({110, 110});
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"child:Down", "child:Init", "child:Up", "child:Click"}));
    child.GetComponent<engine::Image>()->raycastTarget = false;
    Gesture({110, 110});
    EXPECT_EQ(TakeHeard().front(), "back:Down");

    // A scan of many positions finds what each single raycast finds, topmost first.
    const std::vector<engine::Vector2> points{{110, 110}, {350, 350}, {150, 150}, {900, 900}, {310, 310}};
    const auto scanned = engine::EventSystem::RaycastAll(points);
    ASSERT_EQ(scanned.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto single = engine::EventSystem::RaycastAll(points[i]);
        ASSERT_EQ(scanned[i].size(), single.size()) << "point " << i;
        for (std::size_t k = 0; k < single.size(); ++k) EXPECT_EQ(scanned[i][k].Get(), single[k].Get()) << "point " << i;
    }
    EXPECT_EQ(scanned[4].size(), 2u) << "over both boxes";
    EXPECT_TRUE(scanned[3].empty());
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
    engine::GameObject& a = Box("A", {100, 100}, {200, 200});
    Box("B", {600, 600}, {200, 200});
    Recorder(a, "a");
    Gesture({150, 150}, {{700, 700}});
    // The press became a drag of a (its drag handler), so the release ends the drag and no tap.
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"a:Down", "a:Init", "a:Begin", "a:Drag", "a:Up", "a:End"}));
}

TEST_F(EventSystemTest, TellsWhetherATouchIsOverTheInterface) {
    Box("Button", {100, 100}, {200, 200});
    engine::GameObject& mask = Box("Viewport", {500, 500}, {200, 200}, nullptr, false);
    mask.AddComponent<engine::RectMask2D>();
    Box("Clipped", {0, 0}, {400, 400}, &mask);  // reaches beyond its mask up to (900, 900)
    struct Case {
        const char* what;
        Vector2 at;
        bool over;
    } cases[] = {
        {"on the button", {150, 150}, true},
        {"on empty screen", {900, 300}, false},
        {"on the masked list inside its viewport", {600, 600}, true},
        {"on the masked list outside its viewport", {800, 800}, false},
    };
    for (const Case& c : cases) {
        input->Down(Finger, c.at);
        Step();
        ASSERT_EQ(engine::Input::touchCount(), 1) << c.what;
        EXPECT_EQ(engine::EventSystem::IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId), c.over) << c.what;
        EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject(7)) << "a finger that is not down";
        input->Up(Finger);
        Step();
        Step();
        EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject(0)) << c.what << ", once lifted";
    }
}

TEST_F(EventSystemTest, EventSystemsOfTheWorldAreListedWhileEnabled) {
    EXPECT_FALSE(engine::EventSystem::current());
    auto first = world.CreateGameObject("ES 1").AddComponent<engine::EventSystem>();
    auto second = world.CreateGameObject("ES 2").AddComponent<engine::EventSystem>();
    EXPECT_EQ(engine::EventSystem::current(), first);
    EXPECT_EQ(engine::EventSystem::All().size(), 2u);
    first->gameObject().SetActive(false);
    EXPECT_EQ(engine::EventSystem::current(), second);
    EXPECT_EQ(engine::EventSystem::All().size(), 1u);
}

TEST_F(EventSystemTest, DragsReachTheirHandlerInOrderAndASmallWobbleIsStillATap) {
    engine::GameObject& list = Box("List", {0, 0}, {1000, 1000});
    Recorder(list, "list");
    Gesture({100, 100}, {{104, 103}, {96, 100}});  // within the 10 px drag threshold
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"list:Down", "list:Init", "list:Up", "list:Click"}));
    Gesture({100, 100}, {{105, 100}, {120, 100}, {140, 100}, {140, 100}});  // no drag call for a frame without movement
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"list:Down", "list:Init", "list:Begin", "list:Drag", "list:Drag",
                                                     "list:Up", "list:End"}));
}

TEST_F(EventSystemTest, AButtonInsideAScrollViewLosesItsTapWhenTheViewIsDragged) {
    engine::GameObject& view = Box("View", {0, 0}, {1000, 1000});
    engine::GameObject& content = Box("Content", {0, -2000}, {1000, 3000}, &view, false);  // top at the view's top
    auto scroll = view.AddComponent<engine::ScrollRect>();
    scroll->content = content.GetComponent<engine::RectTransform>();
    scroll->horizontal = false;
    scroll->inertia = false;
    engine::GameObject& item = Box("Item", {100, 2100}, {300, 100}, &content);  // at 100..200 in the view
    auto button = item.AddComponent<engine::Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    Gesture({150, 150});
    EXPECT_EQ(clicks, 1);
    Gesture({150, 150}, {{150, 200}, {150, 300}});
    EXPECT_EQ(clicks, 1) << "a drag is not a tap";
    // The drag began at 200 (past the threshold) and went on to 300.
    EXPECT_FLOAT_EQ(content.GetComponent<engine::RectTransform>()->anchoredPosition.y, -1900.0f);
}

TEST_F(EventSystemTest, ButtonCallsItsOperationsInOrder) {
    engine::GameObject& label = world.CreateGameObject("Label");
    auto text = label.AddComponent<engine::Text>();
    engine::GameObject& b = Box("Button", {100, 100}, {300, 150});
    auto button = b.AddComponent<engine::Button>();
    button->onClick.push_back({engine::Handle<engine::GameObject>(&label), "SetText", std::string("first")});
    button->onClick.push_back({engine::Handle<engine::GameObject>(&label), "SetText", std::string("second")});
    std::string seen;
    button->AddListener([&] { seen = text->text; });
    Gesture({200, 200});
    EXPECT_EQ(text->text, "second");
    EXPECT_EQ(seen, "second") << "listeners come after the operations";
    button->interactable = false;
    text->text = "";
    Gesture({200, 200});
    EXPECT_EQ(text->text, "") << "a button that is not interactable does nothing";
}

// The button's graphic shows its state: tinted while a finger holds it, back when it lifts, dimmed
// while it cannot be pressed.
TEST_F(EventSystemTest, AButtonTintsItsGraphicWhilePressedAndWhileDisabled) {
    engine::GameObject& b = Box("Button", {100, 100}, {300, 150});
    auto button = b.AddComponent<engine::Button>();
    button->normalColor = {1, 1, 1, 1};
    button->pressedColor = {0.5f, 0.6f, 0.7f, 1};
    button->disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
    const auto image = b.GetComponent<engine::Image>();
    image->color = {1, 0.5f, 1, 1};
    const auto drawn = [&] { return image->drawnColor(); };
    Step();
    EXPECT_EQ(drawn(), engine::Color(1, 0.5f, 1, 1));
    input->Down(Finger, {200, 200});
    Step();
    EXPECT_EQ(drawn(), engine::Color(0.5f, 0.3f, 0.7f, 1)) << "pressed";
    input->Up(Finger);
    Step();
    EXPECT_EQ(drawn(), engine::Color(1, 0.5f, 1, 1)) << "released";
    button->interactable = false;
    Step();
    EXPECT_EQ(drawn(), engine::Color(0.3f, 0.15f, 0.3f, 0.5f)) << "disabled";
}

// A list pulled past its end gives a little (elastic) and springs back when let go, or stops at
// the end (clamped); flung toward its end it coasts there and comes to rest at it.
TEST_F(EventSystemTest, AnElasticListGivesAndSpringsBackAClampedOneStopsAtItsEnd) {
    for (const auto type : {engine::ScrollRect::MovementType::Elastic, engine::ScrollRect::MovementType::Clamped}) {
        const bool elastic = type == engine::ScrollRect::MovementType::Elastic;
        SCOPED_TRACE(elastic ? "elastic" : "clamped");
        engine::GameObject& view = Box(elastic ? "Elastic" : "Clamped", {0, 0}, {1000, 1000});
        engine::GameObject& content = Box("Content", {0, -2000}, {1000, 3000}, &view, false);  // top at the view's top
        auto scroll = view.AddComponent<engine::ScrollRect>();
        scroll->content = content.GetComponent<engine::RectTransform>();
        scroll->horizontal = false;
        scroll->movementType = type;
        auto& y = content.GetComponent<engine::RectTransform>()->anchoredPosition.y;

        // Pulled 300 past the top, held there.
        input->Down(Finger, {150, 500});
        Step();
        for (const float at : {480.0f, 330.0f, 180.0f}) {
            input->Move(Finger, {150, at});
            Step();
        }
        if (elastic) {
            EXPECT_LT(y, -2050.0f) << "it gives";
            EXPECT_GT(y, -2300.0f) << "less than the finger moved";
        } else {
            EXPECT_FLOAT_EQ(y, -2000.0f);
        }
        Step();
        input->Up(Finger);
        for (int i = 0; i < 60; ++i) Step();
        EXPECT_NEAR(y, -2000.0f, 1.0f) << "back at its end, let go";

        // Flung fast toward the other end: it coasts there and rests at it.
        input->Down(Finger, {150, 100});
        Step();
        for (const float at : {120.0f, 520.0f, 920.0f, 1320.0f, 1720.0f}) {
            input->Move(Finger, {150, at});
            Step();
        }
        input->Up(Finger);
        float farthest = y;
        for (int i = 0; i < 180; ++i) {
            Step();
            farthest = std::max(farthest, y);
        }
        EXPECT_NEAR(y, 0.0f, 1.0f) << "at rest at the bottom end";
        if (!elastic) {
            EXPECT_LE(farthest, 0.0f) << "never past it";
        }
        engine::Destroy(&view);
        Step();
    }
}

// A vertical list inside a horizontal strip: drags along the list scroll it, drags across it
// scroll the strip, a drag with equal movement both ways stays with the list.
TEST_F(EventSystemTest, ANestedScrollViewPassesADragAcrossItsAxisToItsParent) {
    engine::GameObject& strip = Box("Strip", {0, 0}, {1000, 1000});
    engine::GameObject& stripContent = Box("StripContent", {0, 0}, {3000, 1000}, &strip, false);
    auto outer = strip.AddComponent<engine::ScrollRect>();
    outer->content = stripContent.GetComponent<engine::RectTransform>();
    outer->vertical = false;
    outer->inertia = false;
    engine::GameObject& column = Box("Column", {0, 0}, {300, 1000}, &stripContent);
    engine::GameObject& columnContent = Box("ColumnContent", {0, -2000}, {300, 3000}, &column, false);
    auto inner = column.AddComponent<engine::ScrollRect>();
    inner->content = columnContent.GetComponent<engine::RectTransform>();
    inner->horizontal = false;
    inner->inertia = false;
    inner->passDragsToParent = true;
    auto stripAt = [&] { return stripContent.GetComponent<engine::RectTransform>()->anchoredPosition; };
    auto columnAt = [&] { return columnContent.GetComponent<engine::RectTransform>()->anchoredPosition; };

    // Each drag begins at its first move (20 px, past the threshold) and counts from there.
    Gesture({100, 500}, {{100, 520}, {100, 600}});  // along the list
    EXPECT_EQ(stripAt(), Vector2(0, 0));
    EXPECT_EQ(columnAt(), Vector2(0, -1920));

    Gesture({200, 500}, {{180, 500}, {100, 510}});  // across it: the strip moves
    EXPECT_EQ(stripAt(), Vector2(-80, 0));
    EXPECT_EQ(columnAt(), Vector2(0, -1920));

    Gesture({150, 500}, {{170, 520}, {170, 560}});  // diagonal at the begin: the list keeps it
    EXPECT_EQ(stripAt(), Vector2(-80, 0));
    EXPECT_EQ(columnAt(), Vector2(0, -1880));

    Gesture({150, 500}, {{150, 520}, {150, 540}});  // decided afresh: along the list again
    EXPECT_EQ(stripAt(), Vector2(-80, 0));
    EXPECT_EQ(columnAt(), Vector2(0, -1860));
}

} // namespace
