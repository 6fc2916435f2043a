/*
 * Breaks a label into lines and lays its glyphs out as quads for UiBuilder. BreakLines works in
 * ems from font advances alone, so PreferredWidth can share it with Populate and measure without
 * baking a glyph. Populate turns ems into canvas units with fontSize, finds the first baseline
 * from the alignment, then walks down the lines, moving a pen along each one.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiBuilder.h"

namespace engine {

namespace {

struct Line {
    std::vector<std::uint32_t> codepoints;
    float width = 0.0f;  // ems
};

// Lines of code points: "\n" always breaks; with a width limit (ems) a line also breaks at its
// last space before the limit, or mid-word when a word alone is too long.
std::vector<Line> BreakLines(const Font& font, const std::vector<std::uint32_t>& cps, float maxWidth) {
    // Starting with one line keeps the result from ever being empty, which the line count minus
    // one in Populate relies on.
    std::vector<Line> lines(1);
    std::size_t lastSpace = 0;
    bool haveSpace = false;
    for (std::uint32_t cp : cps) {
        Line* line = &lines.back();
        if (cp == '\n') {
            lines.emplace_back();
            haveSpace = false;
            continue;
        }
        if (cp == '\r') continue;
        const float advance = font.Advance(cp);
        // A space never forces a break, so one may stand past the limit. With glyphs 1 em wide and
        // a limit of 5, "aa bbb" breaks at the third b: "aa" stays, the space is dropped, and "bb"
        // moves down for the third b to join.
        if (maxWidth > 0.0f && line->width + advance > maxWidth && !line->codepoints.empty() && cp != ' ') {
            Line next;
            if (haveSpace) {
                next.codepoints.assign(line->codepoints.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line->codepoints.end());
                line->codepoints.resize(lastSpace);
            }
            line->width = 0.0f;
            for (std::uint32_t c : line->codepoints) line->width += font.Advance(c);
            for (std::uint32_t c : next.codepoints) next.width += font.Advance(c);
            lines.push_back(std::move(next));
            // push_back may have moved the lines in memory, so the pointer is taken again;
            // lastSpace was an index into the old line, so it is forgotten too.
            line = &lines.back();
            haveSpace = false;
        }
        if (cp == ' ') {
            lastSpace = line->codepoints.size();
            haveSpace = true;
        }
        line->codepoints.push_back(cp);
        line->width += advance;
    }
    return lines;
}

} // namespace

void Text::Reflect(TypeDecl& d) {
    d.Field("text", &Text::text);
    d.Field("font", &Text::font);
    d.Field("fontSize", &Text::fontSize);
    d.Field("alignment", &Text::alignment,
            {{"UpperLeft", Anchor::UpperLeft}, {"UpperCenter", Anchor::UpperCenter}, {"UpperRight", Anchor::UpperRight},
             {"MiddleLeft", Anchor::MiddleLeft}, {"MiddleCenter", Anchor::MiddleCenter}, {"MiddleRight", Anchor::MiddleRight},
             {"LowerLeft", Anchor::LowerLeft}, {"LowerCenter", Anchor::LowerCenter}, {"LowerRight", Anchor::LowerRight}});
    d.Field("wrap", &Text::wrap);
    d.Field("lineSpacing", &Text::lineSpacing);
    d.Field("outlineColor", &Text::outlineColor);
    d.Field("outlineWidth", &Text::outlineWidth);
    d.Operation("SetText", &Text::SetText);
}

float Text::PreferredWidth() const {
    const Font& f = ResolvedFont();
    float widest = 0.0f;
    for (const Line& l : BreakLines(f, DecodeUtf8(text), 0.0f)) widest = std::max(widest, l.width);
    return widest * fontSize;
}

void Text::Populate(UiBuilder& builder, const UiRect& rect) {
    if (text.empty() || fontSize <= 0.0f) return;
    const Font& f = ResolvedFont();
    const float size = fontSize;
    // At size 48 a rectangle 480 wide gives a limit of 10 ems; a width of zero or less turns
    // wrapping off.
    const std::vector<Line> lines = BreakLines(f, DecodeUtf8(text), wrap ? rect.size.x / size : 0.0f);
    const float lineHeight = f.lineHeight() * lineSpacing * size;
    // Line steps count only between lines, plus one span from ascent to descent: at size 50, two
    // lines with a step of 1.2 ems and a span of 1 em take 60 + 50 = 110.
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + (f.ascent() - f.descent()) * size;
    // Relies on Anchor listing three columns for each row: MiddleRight is 5, so column 2, row 1.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // The first baseline: one ascent below the block's top.
    const float top = row == 0 ? rect.max().y : row == 1 ? rect.center().y + blockHeight * 0.5f : rect.min.y + blockHeight;
    const Color c = drawnColor();
    Color outline = outlineColor;
    // The outline fades together with the text.
    outline.a *= c.a;
    const bool sdf = !f.builtin();
    // Outline width in the atlas's distance units, kept inside what the padding holds.
    const float outlineUnits = sdf && outlineWidth > 0.0f ? std::min(outlineWidth / size * f.distancePerEm(), 0.45f) : 0.0f;
    // Pass 0 runs only for the built-in font with an outline, and covers the whole text before
    // pass 1, so no outline is drawn over a neighbour's fill.
    for (int pass = sdf || outlineWidth <= 0.0f ? 1 : 0; pass < 2; ++pass) {
        float baseline = top - f.ascent() * size;
        for (const Line& line : lines) {
            float x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - line.width * size * 0.5f : rect.max().x - line.width * size;
            for (std::uint32_t cp : line.codepoints) {
                const Font::Glyph& g = f.Get(cp);
                // An empty glyph draws nothing, yet the pen still moves by its advance.
                if (g.u1 > g.u0) {
                    const Vector2 lo{x + g.x0 * size, baseline + g.y0 * size}, hi{x + g.x1 * size, baseline + g.y1 * size};
                    if (pass == 0) {
                        // The built-in font has no distance field: its outline is the glyph drawn
                        // four times around the spot.
                        const float o = outlineWidth;
                        for (const Vector2 d : {Vector2{-o, 0}, Vector2{o, 0}, Vector2{0, -o}, Vector2{0, o}})
                            builder.Glyph(&f.atlas(), lo + d, hi + d, {g.u0, g.v0}, {g.u1, g.v1}, outline, Color::clear, 0, 2);
                    } else {
                        builder.Glyph(&f.atlas(), lo, hi, {g.u0, g.v0}, {g.u1, g.v1}, c, outline, outlineUnits, sdf ? 1 : 2);
                    }
                }
                x += g.advance * size;
            }
            baseline -= lineHeight;
        }
    }
}

} // namespace engine
