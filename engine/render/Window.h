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
// it. The only file that speaks SDL. One window per process, opened in three steps: the display,
// the window, the device. Every call but MakeDevice, TakeContext and ReleaseContext belongs on
// the thread that opened the display (SDL makes windows and pumps their events there).
class Window {
public:
    // SDL loaded and its video started; at once when already done. On the thread that will poll
    // the window's events, before the program starts any thread of its own: starting SDL's video
    // may fork a helper to find the session bus, and a child forked beside running threads can
    // hang on a lock one of them held. False, with one plain sentence in `error`, when no display
    // can be had.
    static bool OpenDisplay(std::string& error);
    // The window and its GL context, current on this thread, without a device yet (MakeDevice);
    // opens the display first if need be. nullptr, with one plain sentence in `error`, when no
    // display, no window or no usable GL context can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // Makes the device that draws into the window: the driver's functions fetched, the programs
    // built and each kind of draw made once (the driver's first-use work, the longest part of an
    // opening). Once, on whichever thread holds the context, so that it can run while that
    // thread's owner does other work. False, with one plain sentence in `error`, when the driver
    // cannot run the renderer.
    bool MakeDevice(std::string& error);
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
    GlDevice& device();  // once MakeDevice has succeeded
    // "OpenGL 3.3 (...)" for the log.
    std::string Describe() const;
    // The GL context belongs to one thread at a time: the thread that opened the window lets go
    // of it so that another can make the device (while the first scene loads), which lets go of
    // it in turn for the thread that draws to take it back.
    void ReleaseContext();
    void TakeContext();

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
