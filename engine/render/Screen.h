#pragma once

namespace engine {

// The size of what the game draws into, in pixels: the window's drawable area, or for a headless
// run the window it would have had (540 x 960 unless --window says otherwise). Touch positions,
// the screen canvas and the camera's aspect all use it. Never 0 by 0: at least 1 x 1.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Set by the app when the window opens or changes size; values below 1 count as 1.
    static void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

} // namespace engine
