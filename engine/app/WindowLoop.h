#pragma once
#include <string>

#include "engine/app/RunLoop.h"

namespace engine {

class InputSystem;
class RenderSystem;
class Window;

struct WindowLoopOptions {
    std::string screenshot;        // write the last frame here as PNG (with a frame limit)
    std::string screenshotFolder;  // where F12 saves
    bool paced = true;             // false: draw as fast as possible (measuring)
    // Every frame steps the run's fixed delta instead of the measured time, so that frame N shows
    // what frame N of a headless run does (screenshots of a moment of play).
    bool fixedStep = false;
    // One CSV line per frame: the scene, the time since the last frame began, the world step's phases, the
    // present, the draw calls (all, the scene's batches, the interface's). "" writes none.
    std::string frameLog;
};

// Runs the world in an open window: platform events to input, one world step per frame with
// the measured frame time (capped at 1/3 s; the fixed delta with `fixedStep`), the frame shown, pacing to the display (vsync) or
// to Time::targetFrameRate (60 when there is neither). Ends when the window closes, on Esc, when
// StopRequested() turns true or at the run's limits. F11 toggles full screen, F12 saves a
// screenshot, F3 toggles the debug outlines (RenderSystem::SetDebugDraw). A screenshot asked
// for that could not be written fails the run.
class WindowLoop final : public RunLoop {
public:
    WindowLoop(Window& window, RenderSystem& render, InputSystem& input, WindowLoopOptions options);
    RunResult Run(World& world, const RunLimits& limits) override;

private:
    Window& window_;
    RenderSystem& render_;
    InputSystem& input_;
    WindowLoopOptions options_;
};

} // namespace engine
