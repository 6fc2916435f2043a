#include <gtest/gtest.h>
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/UiLayout.h"

namespace {

using engine::Vector2;

TEST(UiLayoutTest, PlaceRectByAnchorsPivotAndSize) {
    // A 1000 x 500 parent whose lower-left corner is at (-500, -250) (a centred pivot).
    const Vector2 parentMin{-500, -250}, parentSize{1000, 500};
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 position, size;
    } cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {100, 50}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {40, -140}, {320, 150}, {-460, 110}, {320, 150}},
        {"stretched both ways, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {0, 0}, {980, 480}},
        {"stretched across the bottom, 22 high", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 22}, {0, -245}, {1000, 22}},
        {"left-anchored bar grows rightwards", {0, 0}, {0, 1}, {0, 0.5f}, {3, 0}, {150, -6}, {-497, 0}, {150, 494}},
        {"pivot off the rectangle", {1, 1}, {1, 1}, {2, 2}, {0, 0}, {10, 10}, {500, 250}, {10, 10}},
    };
    for (const Case& c : cases) {
        const engine::RectPlacement p =
            engine::PlaceRect(parentMin, parentSize, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        EXPECT_EQ(p.position, c.position) << c.what << ": " << p.position.x << ", " << p.position.y;
        EXPECT_EQ(p.size, c.size) << c.what << ": " << p.size.x << ", " << p.size.y;
    }
}

TEST(UiLayoutTest, CanvasScaleFitsTheReferenceToTheScreen) {
    const Vector2 reference{1080, 1920};
    struct Case {
        Vector2 screen;
        float match;
        float scale;
        float landscapeHeight = 0.0f;
    } cases[] = {
        {{540, 960}, -1.0f, 0.5f},     // the portrait phone: exactly half
        {{1080, 1920}, -1.0f, 1.0f},
        {{1920, 1080}, -1.0f, 0.5625f},  // landscape desktop: the height decides, all stays visible
        {{720, 1600}, -1.0f, 2.0f / 3.0f}, // a tall phone: the width decides
        {{1920, 1080}, 0.0f, 16.0f / 9.0f}, // follow the width
        {{1920, 1080}, 1.0f, 0.5625f},      // follow the height
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},  // halfway, in log scale
        // A landscape height: a landscape window fits it instead of the reference's height ...
        {{1280, 720}, -1.0f, 0.5f, 1440.0f},
        // ... but never crops the reference's width, nor fits more than the reference's height;
        {{1280, 1100}, -1.0f, 1280.0f / 1080.0f, 720.0f},
        {{1920, 1080}, -1.0f, 0.5625f, 2400.0f},
        // a portrait screen keeps the reference's height, and the blends ignore it.
        {{540, 720}, -1.0f, 0.375f, 1440.0f},
        {{1280, 720}, 1.0f, 0.375f, 1440.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::CanvasScale(c.screen, reference, c.match, c.landscapeHeight), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << ", landscape height " << c.landscapeHeight;
}

class UiLayoutInCanvas : public uitest::UiTest {};

// The same stretched bar inside a panel pinned to the top right, under several windows.
TEST_F(UiLayoutInCanvas, ElementsFollowTheWindowSizeAndAspect) {
    engine::GameObject& panel = Box("Panel", {0, 0}, {400, 200}, nullptr, false);
    auto prt = panel.GetComponent<engine::RectTransform>();
    prt->anchorMin = prt->anchorMax = prt->pivot = {1, 1};
    prt->anchoredPosition = {-40, -40};
    engine::GameObject& bar = Box("Bar", {0, 0}, {0, 0}, &panel, false);
    auto brt = bar.GetComponent<engine::RectTransform>();
    brt->anchorMin = {0, 0};
    brt->anchorMax = {1, 0};
    brt->pivot = {0, 0};
    brt->sizeDelta = {-20, 30};
    struct Case {
        int w, h;
        Vector2 canvasSize;
    } cases[] = {{540, 960, {1080, 1920}}, {1080, 1920, {1080, 1920}}, {1920, 1080, {3413.333f, 1920}}, {720, 1600, {1080, 2400}}};
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        const float scale = canvas->GetComponent<engine::Canvas>()->scaleFactor();
        EXPECT_NEAR(canvas->GetComponent<engine::Canvas>()->size().x, c.canvasSize.x, 0.01f) << c.w;
        EXPECT_NEAR(canvas->GetComponent<engine::Canvas>()->size().y, c.canvasSize.y, 0.01f) << c.w;
        EXPECT_EQ(brt->size(), Vector2(380, 30)) << c.w;  // the panel's width less 20, whatever the window
        // Where the bar's corners land on the window: drawn and hit where they are laid out.
        const auto elements = ui->Walk(true);
        ASSERT_EQ(elements.size(), 0u);  // no graphics yet
        bar.AddComponent<engine::Image>();
        const auto drawn = ui->Walk(true);
        ASSERT_EQ(drawn.size(), 1u);
        const engine::Vector3 lo = drawn[0].toOutput.MultiplyPoint3x4(engine::Vector3(drawn[0].rect.min.x, drawn[0].rect.min.y, 0));
        const Vector2 expected{(c.canvasSize.x - 40 - 400) * scale, (c.canvasSize.y - 40 - 200) * scale};
        EXPECT_NEAR(lo.x, expected.x, 0.05f) << c.w;
        EXPECT_NEAR(lo.y, expected.y, 0.05f) << c.w;
        engine::Destroy(bar.GetComponent<engine::Image>().Get());
        Step();
    }
}

TEST_F(UiLayoutInCanvas, SetSizeKeepsTheAnchorsAndGivesTheSizeAsked) {
    engine::GameObject& back = Box("Back", {100, 100}, {600, 40}, nullptr, false);
    engine::GameObject& fill = Box("Fill", {0, 0}, {0, 0}, &back, false);
    auto rt = fill.GetComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 1};  // full height of the back, any width
    rt->sizeDelta = {600, -8};
    EXPECT_EQ(rt->size(), Vector2(600, 32));
    rt->SetSize({300, 32});  // half a bar, as UpdateBar does
    EXPECT_EQ(rt->size(), Vector2(300, 32));
    EXPECT_EQ(rt->sizeDelta, Vector2(300, -8));
}

} // namespace
