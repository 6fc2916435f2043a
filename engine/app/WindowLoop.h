#pragma once
#include <atomic>
#include <string>

namespace engine {

class InputSystem;
class RenderSystem;
class Window;
class World;

struct WindowLoopOptions {
    long long frames = -1;        // stop after this many; -1 runs until the window closes
    std::string screenshot;       // write the last frame here as PNG (with frames)
    std::string screenshotFolder; // where F12 saves
    bool paced = true;            // false: draw as fast as possible (measuring)
};

struct WindowLoopResult {
    long long frames = 0;
    double wallSeconds = 0.0;
    double renderCpuMs = 0.0;  // summed over the frames
    int lastDrawCalls = 0;
    bool screenshotFailed = false;
};

// Runs the world in an open window: platform events to input, one world step per frame with
// the measured frame time (capped at 1/3 s), the frame shown, pacing to the display (vsync) or
// to Time::targetFrameRate (60 when there is neither). Ends when the window closes, on Esc, when
// `stop` turns true or after the frame limit. F11 toggles full screen, F12 saves a screenshot.
WindowLoopResult RunWindowLoop(World& world, Window& window, RenderSystem& render, InputSystem& input,
                               const WindowLoopOptions& options, const std::atomic<bool>& stop);

} // namespace engine
