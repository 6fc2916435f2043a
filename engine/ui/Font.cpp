#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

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
constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;  // atlas units (of 255) per baked pixel
// The built-in font: stb_easy_font's cells are 12 units tall; baked at 4 pixels a unit.
constexpr float kBuiltinUnitsPerEm = 11.0f;
constexpr int kBuiltinScale = 4;

const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu/";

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

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to baked pixels
};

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
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

Font::Font(std::string name, std::string path) : Asset(std::move(name)), path_(std::move(path)) {}

Font::~Font() = default;

void Font::Open() const {
    if (opened_) return;
    opened_ = true;
    if (!path_.empty()) {
        auto face = std::make_unique<Face>();
        face->data = ReadAll(path_);
        const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset >= 0 && stbtt_InitFont(&face->info, face->data.data(), offset)) {
            face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakeEm);
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
            const float perEm = face->scale / kBakeEm;
            ascent_ = static_cast<float>(ascent) * perEm;
            descent_ = static_cast<float>(descent) * perEm;
            lineGap_ = static_cast<float>(gap) * perEm;
            face_ = std::move(face);
            atlas_.width = atlas_.height = kAtlasSize;
            atlas_.channels = 1;
            atlas_.pixels.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
            return;
        }
        Debug::LogWarning("font '" + name() + "': " + path_ +
                          " cannot be read; its labels use the built-in font (install fonts-dejavu-core)");
    }
    builtin_ = true;
    atlas_.width = atlas_.height = 512;
    atlas_.channels = 1;
    atlas_.pixels.assign(static_cast<std::size_t>(512) * 512, 0);
    ascent_ = 9.0f / kBuiltinUnitsPerEm;
    descent_ = -2.0f / kBuiltinUnitsPerEm;
    lineGap_ = 1.0f / kBuiltinUnitsPerEm;
}

bool Font::builtin() const {
    Open();
    return builtin_;
}

float Font::ascent() const {
    Open();
    return ascent_;
}

float Font::descent() const {
    Open();
    return descent_;
}

float Font::lineHeight() const {
    Open();
    return ascent_ - descent_ + lineGap_;
}

std::shared_ptr<const Font> Font::Builtin() {
    static const std::shared_ptr<const Font> builtin = std::make_shared<const Font>("built-in", "");
    return builtin;
}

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

float Font::distancePerEm() const { return builtin() ? 0.0f : kDistanceScale * kBakeEm / 255.0f; }

float Font::Advance(std::uint32_t cp) const {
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

bool Font::Place(int w, int h, int& x, int& y) const {
    if (shelfX_ + w > atlas_.width) {
        shelfX_ = 0;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h > atlas_.height || w > atlas_.width) {
        if (!full_) Debug::LogWarning("font '" + name() + "': its atlas is full; new glyphs are left out");
        full_ = true;
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void Font::BakeBuiltin(std::uint32_t cp, Glyph& g) const {
    char text[2] = {cp >= 32 && cp < 127 ? static_cast<char>(cp) : '?', 0};
    g.advance = static_cast<float>(stb_easy_font_width(text)) / kBuiltinUnitsPerEm;
    static char buffer[4096];
    const int quads = stb_easy_font_print(0, 0, text, nullptr, buffer, sizeof buffer);
    const int cellW = 8, cellH = 12;
    const int w = cellW * kBuiltinScale, h = cellH * kBuiltinScale;
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) return;
    // Quads of 4 vertices of (x, y, z, rgba) each, in units with y growing down from the cell top.
    for (int q = 0; q < quads; ++q) {
        float v[4][4];
        std::memcpy(v, buffer + q * 64, sizeof v);
        const int qx0 = static_cast<int>(v[0][0] * kBuiltinScale), qy0 = static_cast<int>(v[0][1] * kBuiltinScale);
        const int qx1 = static_cast<int>(v[2][0] * kBuiltinScale), qy1 = static_cast<int>(v[2][1] * kBuiltinScale);
        for (int py = std::max(qy0, 0); py < std::min(qy1, h); ++py)
            for (int px = std::max(qx0, 0); px < std::min(qx1, w); ++px)
                atlas_.pixels[static_cast<std::size_t>(y + py) * atlas_.width + static_cast<std::size_t>(x + px)] = 255;
    }
    ++atlas_.version;
    const float em = kBuiltinUnitsPerEm;
    g.x0 = 0.0f;
    g.x1 = static_cast<float>(cellW) / em;
    g.y1 = 9.0f / em;  // cell top: the glyphs stand on row 9 of 12
    g.y0 = g.y1 - static_cast<float>(cellH) / em;
    g.u0 = static_cast<float>(x) / atlas_.width;
    g.u1 = static_cast<float>(x + w) / atlas_.width;
    g.v1 = static_cast<float>(y) / atlas_.height;
    g.v0 = static_cast<float>(y + h) / atlas_.height;
}

const Font::Glyph& Font::Get(std::uint32_t cp) const {
    Open();
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    if (builtin_) {
        BakeBuiltin(cp, g);
        return glyphs_.emplace(cp, g).first->second;
    }
    if (!face_) return glyphs_.emplace(cp, g).first->second;
    g.advance = Advance(cp);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&face_->info, face_->scale, static_cast<int>(cp), kPadding, kOnEdge,
                                               kDistanceScale, &w, &h, &xoff, &yoff);
    int x = 0, y = 0;
    if (sdf && Place(w, h, x, y)) {
        for (int row = 0; row < h; ++row)
            std::memcpy(&atlas_.pixels[static_cast<std::size_t>(y + row) * atlas_.width + static_cast<std::size_t>(x)],
                        sdf + static_cast<std::size_t>(row) * static_cast<std::size_t>(w), static_cast<std::size_t>(w));
        ++atlas_.version;
        g.x0 = static_cast<float>(xoff) / kBakeEm;
        g.x1 = static_cast<float>(xoff + w) / kBakeEm;
        g.y1 = static_cast<float>(-yoff) / kBakeEm;
        g.y0 = static_cast<float>(-yoff - h) / kBakeEm;
        g.u0 = static_cast<float>(x) / atlas_.width;
        g.u1 = static_cast<float>(x + w) / atlas_.width;
        g.v1 = static_cast<float>(y) / atlas_.height;
        g.v0 = static_cast<float>(y + h) / atlas_.height;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_.emplace(cp, g).first->second;
}

} // namespace engine
