/*
 * Builds the vertex and command lists that a device draws later. Begin opens a command or carries
 * on with the last one, and Triangle extends whichever command is last, so Begin has to come
 * before the triangles it is meant for. Line stands apart and writes two coloured ends straight to
 * the frame.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

namespace engine {

void UiDrawList::Begin(const Texture* texture, bool clip, const int clipRect[4]) {
    if (!commands.empty()) {
        UiDrawCommand& last = commands.back();
        const bool sameClip = last.clip == clip && (!clip || std::equal(clipRect, clipRect + 4, last.clipRect));
        if (last.texture == texture && sameClip) return;
        // Shapes ignore the texture: a command of shapes alone can take on the glyphs' atlas.
        if (sameClip && last.texture == nullptr && texture != nullptr) {
            last.texture = texture;
            return;
        }
        // Nothing was drawn with this command, so it is dropped and the call starts over: the
        // command before it may match. Each round removes one command, so the recursion ends.
        if (last.count == 0) {
            commands.pop_back();
            return Begin(texture, clip, clipRect);
        }
    }
    UiDrawCommand c;
    c.texture = texture;
    c.clip = clip;
    if (clip) std::copy(clipRect, clipRect + 4, c.clipRect);
    c.first = static_cast<std::uint32_t>(vertices.size());
    commands.push_back(c);
}

void UiDrawList::BeginAnyTexture(bool clip, const int clipRect[4]) {
    if (!commands.empty()) {
        const UiDrawCommand& last = commands.back();
        if (last.clip == clip && (!clip || std::equal(clipRect, clipRect + 4, last.clipRect))) return;
    }
    Begin(nullptr, clip, clipRect);
}

void RenderFrame::Line(const Vector3& a, const Vector3& b, const Color& color) {
    // Adding 0.5 rounds to nearest, so 0.5 becomes 128; the clamp keeps out-of-range colours from
    // overflowing the byte.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const std::uint8_t c[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    lines.push_back({a.x, a.y, a.z, {c[0], c[1], c[2], c[3]}});
    lines.push_back({b.x, b.y, b.z, {c[0], c[1], c[2], c[3]}});
}

void UiDrawList::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    if (commands.empty()) {
        const int none[4] = {0, 0, 0, 0};
        Begin(nullptr, false, none);
    }
    vertices.insert(vertices.end(), {a, b, c});
    commands.back().count += 3;
}

} // namespace engine
