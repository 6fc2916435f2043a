#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vector2;

TEST(FontTest, AMissingFontFileFallsBackToTheBuiltInGlyphs) {
    engine::Debug::SetConsole(false);
    const engine::Font missing("Gone", "/nonexistent/Gone.ttf");
    const engine::Font::Glyph& a = missing.Get('A');
    EXPECT_TRUE(missing.builtin());
    EXPECT_GT(a.advance, 0.0f);
    EXPECT_GT(a.u1, a.u0) << "the glyph has pixels in the atlas";
    EXPECT_TRUE(engine::Debug::Contains("font 'Gone'"));
    EXPECT_FALSE(engine::Font::Find("No Such Font")) << "an unknown name is refused, not silently replaced";
}

TEST(FontTest, DecodesUtf8AndReplacesBrokenSequences) {
    EXPECT_EQ(engine::DecodeUtf8("a\xC3\x97" "b"), (std::vector<std::uint32_t>{'a', 0xD7, 'b'}));  // a×b
    EXPECT_EQ(engine::DecodeUtf8("\xE2\x80"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));  // cut short
    EXPECT_EQ(engine::DecodeUtf8("\xFF" "z"), (std::vector<std::uint32_t>{0xFFFD, 'z'}));
}

class TextTest : public uitest::UiTest {
protected:
    // The box round every glyph quad the label draws, in window pixels.
    std::pair<Vector2, Vector2> Ink(engine::Text& text, const engine::UiRect& rect) {
        engine::UiDrawList list;
        const int noClip[4] = {0, 0, 0, 0};
        engine::UiBuilder builder(list, engine::Matrix4x4::identity, 1.0f, false, noClip);
        text.Populate(builder, rect);
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const engine::UiVertex& v : list.vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
        }
        return {lo, hi};
    }
};

TEST_F(TextTest, AlignmentPlacesTheLinesInTheRectangle) {
    engine::GameObject& go = Box("Label", {0, 0}, {600, 300}, nullptr, false);
    auto text = go.AddComponent<engine::Text>();
    text->text = "Power 1250";
    text->fontSize = 72;
    const engine::UiRect rect{{0, 0}, {600, 300}};
    struct Case {
        engine::Text::Anchor anchor;
        float centreX, centreY;  // where the ink's centre should be, within a third of the size
    } cases[] = {
        {engine::Text::Anchor::MiddleCenter, 300, 150},
        {engine::Text::Anchor::UpperLeft, 200, 260},
        {engine::Text::Anchor::LowerRight, 400, 40},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        const auto [lo, hi] = Ink(*text, rect);
        // Glyph quads carry a few pixels of distance field round the ink (6/48 of an em).
        EXPECT_GE(lo.x, -12.0f);
        EXPECT_LE(hi.x, 612.0f);
        EXPECT_NEAR((lo.x + hi.x) / 2, c.centreX, 110.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR((lo.y + hi.y) / 2, c.centreY, 40.0f) << static_cast<int>(c.anchor);
    }
    // Wrapping breaks at the space: two lines, no wider than the rectangle.
    text->wrap = true;
    text->alignment = engine::Text::Anchor::UpperLeft;
    const auto [lo, hi] = Ink(*text, {{0, 0}, {300, 300}});
    EXPECT_LE(hi.x, 312.0f);
    EXPECT_GT(hi.y - lo.y, 72.0f * 1.5f) << "a second line";
    EXPECT_GT(text->PreferredWidth(), 300.0f);
}

} // namespace
