/*
 * Turns code points into glyph metrics and places in an atlas texture, baked on demand or ahead of
 * time. Glyphs come from a TrueType file as distance fields, or as solid pixels from stb_easy_font
 * when the file can't be used. Get, Advance and the metric readers first call Settle, which waits
 * for the bakes still running, then Open, which loads the face once. Fonts read from files share
 * one sheet, guarded by its mutex; each font's own tables rely on one thread using them at a time.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Debug.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#include <stb/stb_easy_font.h>

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;
// Glyphs are baked at this many pixels per em, with this many pixels of distance around them.
constexpr float kBakeEm = 48.0f;
constexpr int kPadding = 6;
constexpr std::size_t kBakeThreads = 4;  // per font baked ahead
constexpr unsigned char kOnEdge = 128;
// 128 / 6 is about 21.3 a pixel: a value of 128 on the outline falls to 0 at 6 pixels outside,
// just where the padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;  // atlas units (of 255) per baked pixel
// The built-in font: stb_easy_font's cells are 12 units tall; baked at 4 pixels a unit.
constexpr float kBuiltinUnitsPerEm = 11.0f;
constexpr int kBuiltinScale = 4;

const char* kSystemFonts = SYSTEM_FONTS_DIR;

std::string FileFor(std::string_view name) {
    if (name.empty() || name == "Default" || name == "DejaVu Sans") return std::string(kSystemFonts) + "DejaVuSans.ttf";
    if (name == "DejaVu Sans Bold") return std::string(kSystemFonts) + "DejaVuSans-Bold.ttf";
    return {};
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Packs glyphs in rows (shelves), left to right: shelfX and shelfY are the next free corner,
// shelfH the tallest glyph of the current row.
struct Font::Sheet {
    Texture texture;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    bool full = false;
    std::mutex mutex;  // the threads of BakeAhead place glyphs side by side
    Sheet(int width, int height) {
        texture.width = width;
        texture.height = height;
        texture.channels = 1;
        texture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    }
};

namespace {

// Both made once and kept to the very end: fonts (and their threads) are let go at exit, in an
// order no function-local object could be sure to outlive.
Font::Sheet& SharedSheet() {
    static Font::Sheet* const sheet = new Font::Sheet(kAtlasSize, 2 * kAtlasSize);
    return *sheet;
}

// Fonts whose BakeAhead thread may still run.
std::vector<const Font*>& Baking() {
    static auto* const fonts = new std::vector<const Font*>();
    return *fonts;
}

} // namespace

// One glyph's distance field before it has a place in the atlas; stb_truetype allocates the
// pixels, so its own function frees them.
struct Font::Field {
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> pixels{nullptr, [](unsigned char* p) { stbtt_FreeSDF(p, nullptr); }};
    int w = 0, h = 0, xoff = 0, yoff = 0;
};

// info points into data, so the bytes must stay in place as long as the face is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to baked pixels
};

// Malformed or cut-off sequences become U+FFFD, and decoding goes on. For the bytes E2 82 AC the
// lead keeps 2, then 2 * 64 + 2 = 0x82, then 0x82 * 64 + 0x2C = 0x20AC, the euro sign.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence costs only its first byte; the bytes after it are read again as
        // possible starts.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

Font::Font(std::string name, std::string path) : Asset(std::move(name)), path_(std::move(path)) {}

// The thread uses this font, so it must end first; the font then leaves the list, or a later
// Settle would follow a dangling pointer.
Font::~Font() {
    ahead_.Wait();
    auto& baking = Baking();
    baking.erase(std::remove(baking.begin(), baking.end(), this), baking.end());
}

void Font::BakeAhead(std::u32string codepoints) const {
    // A second call ends the earlier bake first, since both would write the same glyph table.
    if (ahead_.started()) Settle();
    aheadRunning_ = true;
    Baking().push_back(this);
    ahead_.Start([this, cps = std::move(codepoints)] {
        Open();
        if (!face_) {
            for (const char32_t cp : cps) Bake(static_cast<std::uint32_t>(cp));
            return;
        }
        std::vector<std::uint32_t> todo;
        for (const char32_t cp : cps)
            if (!glyphs_.contains(cp) && std::find(todo.begin(), todo.end(), cp) == todo.end()) todo.push_back(cp);
        // The fields are most of a bake (a font's hundred glyphs take 30-40 ms on one core), and
        // the first frame waits for them: they are shared out over a few threads, each taking every
        // n-th glyph, then placed here in their order.
        const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, kBakeThreads);
        // Sized before the threads start: each then writes only its own elements, and no lock is
        // needed.
        std::vector<Field> fields(todo.size());
        // With 3 parts and 8 glyphs the shares are 0 3 6, 1 4 7 and 2 5.
        const auto make = [&](std::size_t first) {
            for (std::size_t i = first; i < todo.size(); i += parts) fields[i] = MakeField(todo[i]);
        };
        std::vector<RunAhead> helpers(parts - 1);
        for (std::size_t k = 1; k < parts; ++k) helpers[k - 1].Start([&make, k] { make(k); });
        make(0);
        // The helpers hold references to locals, and Keep needs finished fields: both require this
        // wait.
        for (RunAhead& helper : helpers) helper.Wait();
        // Done on one thread, because AdvanceNow, inside Keep, fills advances_ without a lock.
        for (std::size_t i = 0; i < todo.size(); ++i) Keep(todo[i], fields[i]);
    });
}

std::u32string Font::PrintableAscii() {
    std::u32string cps;
    for (char32_t c = 32; c < 127; ++c) cps.push_back(c);
    return cps;
}

// Waits for every font in the list, not only the one asked, because they may all be writing the
// shared sheet. A bake must not call it: the thread would wait for itself.
void Font::Settle() {
    auto& baking = Baking();
    if (baking.empty()) return;
    for (const Font* font : baking) {
        font->ahead_.Wait();
        font->aheadRunning_ = false;
        for (const std::string& w : font->aheadWarnings_) Debug::LogWarning(w);
        font->aheadWarnings_.clear();
    }
    baking.clear();
}

// The log is the main thread's: what the baking thread finds waits for Settle.
void Font::Warn(const std::string& text) const {
    if (aheadRunning_)
        aheadWarnings_.push_back(text);
    else
        Debug::LogWarning(text);
}

void Font::Open() const {
    if (opened_) return;
    // Set before trying, so a file that fails is neither read nor warned about again.
    opened_ = true;
    if (!path_.empty()) {
        auto face = std::make_unique<Face>();
        face->data = ReadAll(path_);
        const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset >= 0 && stbtt_InitFont(&face->info, face->data.data(), offset)) {
            face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakeEm);
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
            // Ems per font unit. With 2048 units per em, scale is 48 / 2048 and perEm 1 / 2048, so
            // an ascent of 1536 becomes 0.75.
            const float perEm = face->scale / kBakeEm;
            ascent_ = static_cast<float>(ascent) * perEm;
            descent_ = static_cast<float>(descent) * perEm;
            lineGap_ = static_cast<float>(gap) * perEm;
            face_ = std::move(face);
            sheet_ = &SharedSheet();
            return;
        }
        Warn("font '" + name() + "': " + path_ + " cannot be read; its labels use the built-in font (install fonts-dejavu-core)");
    }
    builtin_ = true;
    // These pixels are solid, not distances, so they stay out of the shared sheet.
    ownSheet_ = std::make_unique<Sheet>(512, 512);
    sheet_ = ownSheet_.get();
    ascent_ = 9.0f / kBuiltinUnitsPerEm;
    descent_ = -2.0f / kBuiltinUnitsPerEm;
    lineGap_ = 1.0f / kBuiltinUnitsPerEm;
}

bool Font::builtin() const {
    Settle();
    Open();
    return builtin_;
}

float Font::ascent() const {
    Settle();
    Open();
    return ascent_;
}

float Font::descent() const {
    Settle();
    Open();
    return descent_;
}

float Font::lineHeight() const {
    Settle();
    Open();
    // descent_ is negative below the baseline, so subtracting adds it: for the built-in font 9 + 2
    // + 1 units of 11 make about 1.09.
    return ascent_ - descent_ + lineGap_;
}

std::shared_ptr<const Font> Font::Builtin() {
    static const std::shared_ptr<const Font> builtin = std::make_shared<const Font>("built-in", "");
    return builtin;
}

// Hands out one font per folder and name, so its glyphs are baked once for all users. A file in
// the assets folder wins over the system font of that name; a name that leads to no path gives
// null and is not remembered.
std::shared_ptr<const Font> Font::Find(std::string_view name, const std::string& assetsDir) {
    static std::map<std::string, std::shared_ptr<const Font>, std::less<>> made;
    const std::string key = assetsDir + "|" + std::string(name);
    if (auto it = made.find(key); it != made.end()) return it->second;
    std::string path = FileFor(name);
    const bool plain = !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
    std::error_code ec;
    if (plain && std::filesystem::exists(assetsDir + "/fonts/" + std::string(name) + ".ttf", ec))
        path = assetsDir + "/fonts/" + std::string(name) + ".ttf";
    if (path.empty()) return nullptr;
    auto font = std::make_shared<const Font>(std::string(name), path);
    made.emplace(key, font);
    return font;
}

std::shared_ptr<const Font> Font::Default() { return Find("DejaVu Sans"); }

// How much the sampled value, taken as 0 to 1, changes over one em of distance: 128 / 6 * 48 /
// 255, about 4.02.
float Font::distancePerEm() const { return builtin() ? 0.0f : kDistanceScale * kBakeEm / 255.0f; }

float Font::Advance(std::uint32_t cp) const {
    Settle();
    return AdvanceNow(cp);
}

// The part of Advance that a bake may use, as it does not settle. A glyph already baked answers
// first, then a width measured before; measuring takes no atlas space.
float Font::AdvanceNow(std::uint32_t cp) const {
    Open();
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second.advance;
    if (auto it = advances_.find(cp); it != advances_.end()) return it->second;
    float advance = 0.0f;
    if (builtin_) {
        char text[2] = {cp >= 32 && cp < 127 ? static_cast<char>(cp) : '?', 0};
        advance = static_cast<float>(stb_easy_font_width(text)) / kBuiltinUnitsPerEm;
    } else if (face_) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(cp), &adv, &lsb);
        advance = static_cast<float>(adv) * face_->scale / kBakeEm;
    }
    advances_.emplace(cp, advance);
    return advance;
}

// The caller holds the sheet's mutex. Two glyphs of 40 by 50 on an empty sheet land at x 0 and 41,
// and the next shelf starts at y 51.
bool Font::Place(int w, int h, int& x, int& y) const {
    Sheet& s = *sheet_;
    if (s.shelfX + w > s.texture.width) {
        s.shelfX = 0;
        s.shelfY += s.shelfH + 1;
        s.shelfH = 0;
    }
    if (s.shelfY + h > s.texture.height || w > s.texture.width) {
        // full only keeps the warning from repeating; later glyphs are still tried, and a lower
        // one may fit.
        if (!s.full) Warn("font '" + name() + "': its atlas is full; new glyphs are left out");
        s.full = true;
        return false;
    }
    x = s.shelfX;
    y = s.shelfY;
    s.shelfX += w + 1;
    s.shelfH = std::max(s.shelfH, h);
    return true;
}

void Font::BakeBuiltin(std::uint32_t cp, Glyph& g) const {
    char text[2] = {cp >= 32 && cp < 127 ? static_cast<char>(cp) : '?', 0};
    // Set before looking for room: a glyph that finds none still takes its width in a line.
    g.advance = static_cast<float>(stb_easy_font_width(text)) / kBuiltinUnitsPerEm;
    char buffer[4096];  // its own per call: fonts may bake on threads of their own
    const int quads = stb_easy_font_print(0, 0, text, nullptr, buffer, sizeof buffer);
    const int cellW = 8, cellH = 12;
    const int w = cellW * kBuiltinScale, h = cellH * kBuiltinScale;
    int x = 0, y = 0;
    const std::lock_guard<std::mutex> lock(sheet_->mutex);
    Texture& atlas = sheet_->texture;
    if (!Place(w, h, x, y)) return;
    // Quads of 4 vertices of (x, y, z, rgba) each, in units with y growing down from the cell top.
    for (int q = 0; q < quads; ++q) {
        float v[4][4];
        std::memcpy(v, buffer + q * 64, sizeof v);
        // Vertices 0 and 2 are opposite corners; a quad from 1 to 3 units covers pixels 4 to 11.
        const int qx0 = static_cast<int>(v[0][0] * kBuiltinScale), qy0 = static_cast<int>(v[0][1] * kBuiltinScale);
        const int qx1 = static_cast<int>(v[2][0] * kBuiltinScale), qy1 = static_cast<int>(v[2][1] * kBuiltinScale);
        for (int py = std::max(qy0, 0); py < std::min(qy1, h); ++py)
            for (int px = std::max(qx0, 0); px < std::min(qx1, w); ++px)
                atlas.pixels[static_cast<std::size_t>(y + py) * atlas.width + static_cast<std::size_t>(x + px)] = 255;
    }
    ++atlas.version;
    const float em = kBuiltinUnitsPerEm;
    g.x0 = 0.0f;
    g.x1 = static_cast<float>(cellW) / em;
    g.y1 = 9.0f / em;  // cell top: the glyphs stand on row 9 of 12
    g.y0 = g.y1 - static_cast<float>(cellH) / em;
    g.u0 = static_cast<float>(x) / atlas.width;
    g.u1 = static_cast<float>(x + w) / atlas.width;
    g.v1 = static_cast<float>(y) / atlas.height;
    g.v0 = static_cast<float>(y + h) / atlas.height;
}

const Font::Glyph& Font::Get(std::uint32_t cp) const {
    Settle();
    return Bake(cp);
}

// Settling first means no bake is writing the pixels when they are handed out.
const Texture& Font::atlas() const {
    Settle();
    static const Texture none;
    return sheet_ ? sheet_->texture : none;
}

// Needs face_. It reads the face and writes only its own result, which lets several threads run it
// at once.
Font::Field Font::MakeField(std::uint32_t cp) const {
    Field f;
    f.pixels.reset(stbtt_GetCodepointSDF(&face_->info, face_->scale, static_cast<int>(cp), kPadding, kOnEdge, kDistanceScale, &f.w, &f.h,
                                         &f.xoff, &f.yoff));
    return f;
}

const Font::Glyph& Font::Keep(std::uint32_t cp, Field& field) const {
    Glyph g;
    // Not Advance: on the bake thread its Settle would wait for this very thread.
    g.advance = AdvanceNow(cp);
    const int w = field.w, h = field.h;
    int x = 0, y = 0;
    const std::lock_guard<std::mutex> lock(sheet_->mutex);
    Texture& atlas = sheet_->texture;
    // Without pixels (a space) or room the glyph keeps its advance alone, and is still stored
    // below, so it isn't tried again.
    if (field.pixels && Place(w, h, x, y)) {
        const unsigned char* sdf = field.pixels.get();
        for (int row = 0; row < h; ++row)
            std::memcpy(&atlas.pixels[static_cast<std::size_t>(y + row) * atlas.width + static_cast<std::size_t>(x)],
                        sdf + static_cast<std::size_t>(row) * static_cast<std::size_t>(w), static_cast<std::size_t>(w));
        ++atlas.version;
        g.x0 = static_cast<float>(field.xoff) / kBakeEm;
        g.x1 = static_cast<float>(field.xoff + w) / kBakeEm;
        // Offsets count down from the baseline and ems count up, hence the sign: yoff -36 and h 40
        // give y1 = 0.75 and y0 = -4 / 48.
        g.y1 = static_cast<float>(-field.yoff) / kBakeEm;
        g.y0 = static_cast<float>(-field.yoff - h) / kBakeEm;
        g.u0 = static_cast<float>(x) / atlas.width;
        g.u1 = static_cast<float>(x + w) / atlas.width;
        g.v1 = static_cast<float>(y) / atlas.height;
        g.v0 = static_cast<float>(y + h) / atlas.height;
    }
    return glyphs_.emplace(cp, g).first->second;
}

const Font::Glyph& Font::Bake(std::uint32_t cp) const {
    Open();
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    if (builtin_) {
        BakeBuiltin(cp, g);
        return glyphs_.emplace(cp, g).first->second;
    }
    if (!face_) return glyphs_.emplace(cp, g).first->second;
    Field field = MakeField(cp);
    return Keep(cp, field);
}

} // namespace engine
