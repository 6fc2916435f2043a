#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// The size of what the game draws into, in pixels: the window's drawable area, or for a headless
// run the window it would have had (540 x 960 unless --window says otherwise). Touch positions,
// the screen canvas and the camera's aspect all use it. Never 0 by 0: at least 1 x 1.
class Screen {
public:
    // The reference screen that interface layouts, touch scripts and recordings are written in:
    // 1080 x 1920 portrait pixels, origin bottom-left, stretched over the real screen.
    static constexpr float referenceWidth = 1080.0f;
    static constexpr float referenceHeight = 1920.0f;

    static int width() { return width_; }
    static int height() { return height_; }
    // Set by the app when the window opens or changes size; values below 1 count as 1.
    static void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }
    // A point of the reference screen in screen pixels, and a screen point in reference pixels.
    static Vector2 FromReference(const Vector2& p) {
        return {p.x * (static_cast<float>(width_) / referenceWidth), p.y * (static_cast<float>(height_) / referenceHeight)};
    }
    static Vector2 ToReference(const Vector2& p) {
        return {p.x * referenceWidth / static_cast<float>(width_), p.y * referenceHeight / static_cast<float>(height_)};
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

} // namespace engine
