#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlDevice;

struct WindowOptions {
    std::string title = "Crown Runner";
    int width = 540;   // window size in screen points
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;  // pace frames to the display when it can
};

enum class Key { Escape, F3, F11, F12, M, Other };

// Something the platform told us since the last poll, in engine terms. Positions are drawable
// pixels with the origin at the bottom left, like touches.
struct PlatformEvent {
    enum class Kind { Quit, Resized, KeyDown, MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, FingerCancel };
    Kind kind = Kind::Quit;
    Key key = Key::Other;
    std::int64_t finger = 0;  // the platform's own finger id
    float x = 0.0f, y = 0.0f;
};

// The game's window with its GL context (3.3 core, else ES 3.0) and the device that draws into
// it. The only file that speaks SDL. One window per process.
class Window {
public:
    // nullptr, with one plain sentence in `error`, when no display, no window or no usable GL
    // context can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Appends what happened since the last call.
    void Poll(std::vector<PlatformEvent>& out);
    // Shows the frame drawn since the last call; with vsync this waits for the display.
    void Present();
    // Drawable size in pixels.
    int width() const;
    int height() const;
    bool vsync() const;
    // The display's refresh rate in hertz; 0 when it does not say.
    int refreshRate() const;
    void ToggleFullscreen();
    GlDevice& device();
    // "OpenGL 3.3 (...)" for the log.
    std::string Describe() const;
    // The GL context belongs to one thread at a time: a window opened on another thread (while
    // the first scene loads) lets go of it there, and the thread that draws takes it.
    void ReleaseContext();
    void TakeContext();

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
