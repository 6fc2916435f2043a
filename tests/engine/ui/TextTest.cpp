#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vector2;

TEST(FontTest, AMissingFontFileFallsBackToTheBuiltInGlyphs) {
    // The fallback logs a message that the test looks for below, so it is kept off the console.
    engine::Debug::SetConsole(false);
    const engine::Font missing("Gone", "/nonexistent/Gone.ttf");
    const engine::Font::Glyph& a = missing.Get('A');
    EXPECT_TRUE(missing.builtin());
    EXPECT_GT(a.advance, 0.0f);
    EXPECT_GT(a.u1, a.u0) << "the glyph has pixels in the atlas";
    EXPECT_TRUE(engine::Debug::Contains("font 'Gone'"));
    EXPECT_FALSE(engine::Font::Find("No Such Font")) << "an unknown name is refused, not silently replaced";
}

TEST(FontTest, GlyphsBakedAheadOnThreadsMatchThoseBakedOnDemandInTheOneSharedAtlas) {
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    // Both typefaces are needed, so the test is skipped when either file is absent.
    if (!std::filesystem::exists(dir + "DejaVuSans.ttf") || !std::filesystem::exists(dir + "DejaVuSans-Bold.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const engine::Font ahead("Ahead", dir + "DejaVuSans.ttf"), aheadBold("Ahead Bold", dir + "DejaVuSans-Bold.ttf"),
        onDemand("On demand", dir + "DejaVuSans.ttf");
    // onDemand gets no BakeAhead call, so its glyphs come from Get alone and serve as the
    // reference for the ones baked on threads.
    ahead.BakeAhead(engine::Font::PrintableAscii());
    aheadBold.BakeAhead(engine::Font::PrintableAscii());  // both threads place glyphs at once
    // This one reference is used to read the texels of both fonts below, which works only because
    // they share the atlas.
    const engine::Texture& atlas = onDemand.atlas();
    EXPECT_EQ(&ahead.atlas(), &aheadBold.atlas()) << "one texture: labels in both typefaces are one draw";
    for (const char32_t c : std::u32string_view(U"40+x%W")) {
        SCOPED_TRACE(static_cast<char>(c));
        const engine::Font::Glyph& a = ahead.Get(c);
        const engine::Font::Glyph& d = onDemand.Get(c);
        EXPECT_GT(aheadBold.Get(c).u1, aheadBold.Get(c).u0);
        EXPECT_FLOAT_EQ(a.advance, d.advance);
        // The sizes must match before any texel is compared: w and h come from a alone and are
        // then used to walk d as well.
        ASSERT_FLOAT_EQ(a.u1 - a.u0, d.u1 - d.u0);
        ASSERT_FLOAT_EQ(a.v0 - a.v1, d.v0 - d.v1);
        // The same distance field, texel for texel, wherever each went.
        const int w = static_cast<int>(std::lround((a.u1 - a.u0) * static_cast<float>(atlas.width)));
        // Rounded, not truncated: a product such as 19.9999 must give 20 rows, or the last one
        // would go unchecked.
        const int h = static_cast<int>(std::lround((a.v0 - a.v1) * static_cast<float>(atlas.height)));
        // Reads a texel relative to the glyph's own corner, so two glyphs at different places in
        // the atlas can be compared. Rows count up from v1, the smaller of the two v values. The
        // pixels lie row by row: in an atlas 1024 wide, column 5 of row 2 is index 2053.
        const auto texel = [&](const engine::Font::Glyph& g, int x, int y) {
            const int gx = static_cast<int>(std::lround(g.u0 * static_cast<float>(atlas.width))) + x;
            const int gy = static_cast<int>(std::lround(g.v1 * static_cast<float>(atlas.height))) + y;
            return atlas.pixels[static_cast<std::size_t>(gy) * static_cast<std::size_t>(atlas.width) + static_cast<std::size_t>(gx)];
        };
        int differing = 0;
        // Mismatches are counted, so a bad glyph gives one failure with a total instead of one per
        // texel.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) differing += texel(a, x, y) != texel(d, x, y);
        EXPECT_EQ(differing, 0);
    }
}

// Every glyph gets a place of its own in the atlas: no two overlap, none runs off its edges. (Two
// bakes that share a packing fault still match each other; this looks at the packing itself.)
TEST(FontTest, GlyphsArePackedSideBySideWithoutOverlap) {
    engine::Debug::SetConsole(false);
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
    std::vector<std::unique_ptr<engine::Font>> fonts;
    fonts.push_back(std::make_unique<engine::Font>("Built in", "/nonexistent/None.ttf"));
    if (std::filesystem::exists(dejavu)) fonts.push_back(std::make_unique<engine::Font>("Packed", dejavu));
    for (const auto& font : fonts) {
        SCOPED_TRACE(font->name());
        struct Box {
            float u0, v1, u1, v0;
        };
        std::vector<Box> boxes;
        for (const char32_t c : engine::Font::PrintableAscii()) {
            const engine::Font::Glyph& g = font->Get(c);
            if (g.u1 <= g.u0) continue;  // a space has no pixels
            EXPECT_GE(g.u0, 0.0f);
            EXPECT_LE(g.u1, 1.0f);
            EXPECT_GE(g.v1, 0.0f) << "v1 is the glyph's top row";
            EXPECT_LE(g.v0, 1.0f);
            boxes.push_back({g.u0, g.v1, g.u1, g.v0});
        }
        ASSERT_GT(boxes.size(), 80u);
        int overlaps = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                overlaps += a.u0 < b.u1 && b.u0 < a.u1 && a.v1 < b.v0 && b.v1 < a.v0;
            }
        EXPECT_EQ(overlaps, 0);
    }
}

// A font's line is its ascent, descent and gap; a label's first baseline is one ascent below its
// top and each further line one line height below the last.
TEST(FontTest, LinesStandOneLineHeightApartFromABaselineOneAscentDown) {
    engine::Debug::SetConsole(false);
    const engine::Font builtin("Built in", "/nonexistent/None.ttf");
    EXPECT_GT(builtin.ascent(), 0.0f);
    EXPECT_LT(builtin.descent(), 0.0f);
    EXPECT_GT(builtin.lineHeight(), builtin.ascent() - builtin.descent()) << "with a gap between lines";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const engine::Font sans("Sans", dejavu);
    // DejaVu Sans: ascent 1901, descent -483, no gap, 2048 units per em.
    EXPECT_NEAR(sans.ascent(), 1901.0f / 2048.0f, 0.002f);
    EXPECT_NEAR(sans.descent(), -483.0f / 2048.0f, 0.002f);
    EXPECT_NEAR(sans.lineHeight(), (1901.0f + 483.0f) / 2048.0f, 0.002f);
}

TEST(FontTest, DecodesUtf8AndReplacesBrokenSequences) {
    // C3 carries the bits 00011 and 97 the bits 010111, together 0xD7. The literal is split before
    // the b because it is a hex digit and would be read as part of the escape.
    EXPECT_EQ(engine::DecodeUtf8("a\xC3\x97" "b"), (std::vector<std::uint32_t>{'a', 0xD7, 'b'}));  // a×b
    // E2 announces three bytes but only two are there; each of them yields its own replacement.
    EXPECT_EQ(engine::DecodeUtf8("\xE2\x80"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));  // cut short
    // FF can't begin a sequence, and decoding picks up again at the very next byte.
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
        // The box starts inside out so that the first vertex sets both corners. A label that draws
        // nothing leaves it so: its centre comes out as 0, which fails the centre checks below.
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const engine::UiVertex& v : list.vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
        }
        return {lo, hi};
    }
};

TEST_F(TextTest, TheFirstBaselineIsOneAscentDownAndEachLineOneLineHeightBelow) {
    engine::GameObject& go = Box("Label", {0, 0}, {600, 600}, nullptr, false);
    auto text = go.AddComponent<engine::Text>();
    text->text = "H\nH";
    text->fontSize = 100;
    text->alignment = engine::Text::Anchor::UpperLeft;
    const engine::Font& f = *text->font;  // DejaVu Sans, or the built-in glyphs without it
    const engine::Font::Glyph& h = f.Get('H');
    const float baseline = 600.0f - f.ascent() * 100.0f;
    for (const float spacing : {1.0f, 1.5f}) {
        SCOPED_TRACE(spacing);
        text->lineSpacing = spacing;
        const auto [lo, hi] = Ink(*text, {{0, 0}, {600, 600}});
        EXPECT_NEAR(hi.y, baseline + h.y1 * 100.0f, 0.01f) << "the first line's top";
        EXPECT_NEAR(lo.y, baseline - f.lineHeight() * spacing * 100.0f + h.y0 * 100.0f, 0.01f) << "the second line's bottom";
    }
}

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
        // At size 72 that margin is 9 px, so 12 leaves 3 to spare on either side of the 600 px
        // rectangle.
        EXPECT_LE(hi.x, 612.0f);
        EXPECT_NEAR((lo.x + hi.x) / 2, c.centreX, 110.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR((lo.y + hi.y) / 2, c.centreY, 40.0f) << static_cast<int>(c.anchor);
    }
    // Wrapping breaks at the space: two lines, no wider than the rectangle.
    text->wrap = true;
    text->alignment = engine::Text::Anchor::UpperLeft;
    const auto [lo, hi] = Ink(*text, {{0, 0}, {300, 300}});
    EXPECT_LE(hi.x, 312.0f);
    // One line is roughly 72 px plus 9 px of margin above and below, about 90, so passing 108
    // takes a second one.
    EXPECT_GT(hi.y - lo.y, 72.0f * 1.5f) << "a second line";
    // The preferred width is that of the unwrapped text even with wrap on, which also proves that
    // 300 px was too narrow for one line.
    EXPECT_GT(text->PreferredWidth(), 300.0f);
}

} // namespace
