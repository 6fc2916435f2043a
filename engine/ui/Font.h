#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/RunAhead.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

// A typeface for labels. Glyphs are drawn from a distance field baked on first use (sharp at
// every size, with an outline for free). Fonts are found by name: "DejaVu Sans" and
// "DejaVu Sans Bold" (fonts-dejavu-core), or any assets/fonts/<name>.ttf. The file is read at
// first use; when it cannot be read the font falls back to a small built-in one (said once in the
// log), so that text never disappears. Shared like any asset: baking glyphs changes only its cache.
class Font : public Asset {
public:
    struct Glyph {
        float advance = 0.0f;                // pen movement, in ems
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen on the baseline, ems, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas; u0 == u1 for an empty glyph
    };

    // The font of that name, made once and kept for the run; nullptr for a name that no font
    // answers to. "Default" is DejaVu Sans. `assetsDir`/fonts is searched first.
    static std::shared_ptr<const Font> Find(std::string_view name, const std::string& assetsDir = "assets");
    static std::shared_ptr<const Font> Default();
    // A font that draws with the built-in glyphs only.
    static std::shared_ptr<const Font> Builtin();
    ~Font() override;

    // True when glyphs come from the built-in font (coverage, not distance).
    bool builtin() const;
    // Ems above and below the baseline (descent negative), and between lines.
    float ascent() const;
    float descent() const;
    float lineHeight() const;
    // Advance only: needs no atlas (layout headless).
    float Advance(std::uint32_t codepoint) const;
    // Advance and quad, baking the glyph into the atlas when it is new.
    const Glyph& Get(std::uint32_t codepoint) const;
    const Texture& atlas() const;
    // Atlas distance units per em of outline (mode 1 text); 0 for the built-in font.
    float distancePerEm() const;
    // Opens the file and bakes these glyphs on threads of its own, from now: a font that the
    // first screen needs is ready by the time the window is, and digits and signs that come later
    // (scores, pop-ups) cost no frame their baking. Every other call, on any font, waits for
    // every such thread to finish (the fonts share their atlas). Main thread only.
    void BakeAhead(std::u32string codepoints) const;
    // The printable ASCII set, what labels and numbers are made of.
    static std::u32string PrintableAscii();

    struct Face;
    struct Sheet;

    Font(std::string name, std::string path);  // path "" for the built-in glyphs

private:
    // Waits for every font's BakeAhead thread, then says what they had to say.
    static void Settle();
    void Warn(const std::string& text) const;
    float AdvanceNow(std::uint32_t codepoint) const;
    const Glyph& Bake(std::uint32_t codepoint) const;
    // A glyph's distance field, made without touching the font's state (so several threads can
    // make a font's fields at once), then placed in the atlas by the one thread that owns it.
    struct Field;
    Field MakeField(std::uint32_t codepoint) const;
    const Glyph& Keep(std::uint32_t codepoint, Field& field) const;
    void Open() const;
    bool Place(int w, int h, int& x, int& y) const;
    void BakeBuiltin(std::uint32_t codepoint, Glyph& g) const;

    std::string path_;
    // The file is opened at first use, not when data names the font: a headless run never reads it.
    mutable bool opened_ = false;
    mutable bool builtin_ = false;
    mutable std::unique_ptr<Face> face_;
    mutable float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
    // Where the glyphs go: one sheet that every distance-field font shares (labels in two
    // typefaces are still one draw), or the built-in font's own.
    mutable Sheet* sheet_ = nullptr;
    mutable std::unique_ptr<Sheet> ownSheet_;
    mutable std::unordered_map<std::uint32_t, Glyph> glyphs_;
    mutable std::unordered_map<std::uint32_t, float> advances_;
    mutable RunAhead ahead_;
    mutable bool aheadRunning_ = false;  // from BakeAhead to Settle
    mutable std::vector<std::string> aheadWarnings_;
};

// UTF-8 to code points; a broken sequence gives U+FFFD and moves on.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

} // namespace engine
