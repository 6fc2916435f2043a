#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "engine/app/FrameLog.h"
#include "engine/app/Pacer.h"
#include "engine/app/RunLoop.h"

namespace engine {

class InputSystem;
class RenderSystem;
class Window;
struct PlatformEvent;

struct WindowLoopOptions {
    std::string screenshot;        // write the last frame here as PNG (with a frame limit)
    std::string screenshotFolder;  // where F12 saves
    // false: draw as fast as possible (measuring), or where the platform paces the frames itself
    // (the browser's animation frames).
    bool paced = true;
    // Every frame steps the run's fixed delta instead of the measured time, so that frame N shows
    // what frame N of a headless run does (screenshots of a moment of play).
    bool fixedStep = false;
    std::string frameLog;  // see FrameLog; "" writes none
    // When the program began (the report's first_frame_ms: from then to the first frame shown).
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

// Runs the world in an open window: platform events to input, one world step per frame with
// the measured frame time (capped at 1/3 s; the fixed delta with `fixedStep`), the frame shown, pacing (Pacer). Ends when the window closes, on Esc, when
// StopRequested() turns true or at the run's limits. F11 toggles full screen, F12 saves a
// screenshot, F3 toggles the debug outlines (RenderSystem::SetDebugDraw), M the sound. A
// screenshot asked for that could not be written fails the run.
class WindowLoop final : public RunLoop {
public:
    WindowLoop(Window& window, RenderSystem& render, InputSystem& input, WindowLoopOptions options, const RunLimits& limits);
    bool Frame(World& world) override;
    RunResult Finish(World& world) override;

private:
    using Clock = std::chrono::steady_clock;
    // The platform's events since the last frame, to input and the keys; false when the player left.
    bool PumpEvents(World& world);
    // The frame just drawn: the screenshots asked for, then shown on the window.
    void Show(bool lastFrame);

    Window& window_;
    RenderSystem& render_;
    InputSystem& input_;
    WindowLoopOptions options_;
    RunLimits limits_;
    long long frames_;  // -1: until the window closes
    Pacer pacer_;
    FrameLog log_;
    std::vector<PlatformEvent> events_;
    RunResult result_;
    bool over_ = false;
    bool wantShot_ = false;
    double renderCpuMs_ = 0.0;
    int lastDrawCalls_ = 0;
    int mostDrawCalls_ = 0;
    double worstFrame_ = 0.0;  // the longest frame measured, seconds (before the 1/3 s cap)
    double lastPresent_ = 0.0;
    double firstFrameMs_ = 0.0;
    Clock::time_point start_;
    Clock::time_point last_;
};

} // namespace engine
