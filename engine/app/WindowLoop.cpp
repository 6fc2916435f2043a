/*
 * Runs a world in an open window, one pass of the loop per frame: platform events become input
 * calls or shortcuts, the world steps, screenshots are taken, the frame is presented, and the
 * thread sleeps if nothing else holds the pace. Time is measured from the start of one step to the
 * start of the next, so presenting and sleeping count towards the next frame's delta. The render
 * system's statistics are read right after the step and gathered with the timings into the run
 * report.
 */
#include "engine/app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/HeadlessLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// The image is written only if the pixels were read, so an `error` left empty stands for a failed
// read and picks the fallback message.
bool SaveScreenshot(Window& window, const std::string& path) {
    Snapshot shot;
    std::string error;
    if (!window.device().ReadPixels(shot) || !WritePng(path, shot, error)) {
        Debug::LogError("screenshot: " + (error.empty() ? std::string("the frame could not be read") : error));
        return false;
    }
    Debug::Log("screenshot saved to " + path);
    return true;
}

void ToggleSound(World& world) {
    AudioSystem* audio = world.Service<AudioSystem>();
    if (!audio) return;
    audio->SetMuted(!audio->muted());
    Debug::Log(audio->muted() ? "sound off (M turns it on)" : "sound on");
}

// The stamp takes 15 characters and its terminator, well within the buffer. A folder that cannot
// be created raises no exception here because of `ec`; the failure shows up when the PNG is
// written.
std::string ScreenshotName(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder + "/screenshot-" + stamp + ".png";
}

} // namespace

WindowLoop::WindowLoop(Window& window, RenderSystem& render, InputSystem& input, WindowLoopOptions options)
    : window_(window), render_(render), input_(input), options_(std::move(options)) {}

RunResult WindowLoop::Run(World& world, const RunLimits& limits) {
    // Without a limit the window stays until it closes; --seconds counts frames of the fixed delta.
    const long long frames = limits.frames || limits.seconds ? HeadlessLoop::FramesFor(limits) : -1;
    Window& window = window_;
    InputSystem& input = input_;
    RenderSystem& render = render_;
    const WindowLoopOptions& options = options_;
    RunResult result;
    double renderCpuMs = 0.0;
    int lastDrawCalls = 0;
    int mostDrawCalls = 0;
    double worstFrame = 0.0;  // the longest frame measured, seconds (before the 1/3 s cap)
    const auto start = Clock::now();
    auto last = start;
    bool running = true;
    bool wantShot = false;
    std::vector<PlatformEvent> events;
    std::FILE* log = nullptr;
    // Opened before the first step, so that a path that cannot be written fails the run before
    // anything is played. Phase timing is on only while a log is kept.
    if (!options.frameLog.empty()) {
        log = std::fopen(options.frameLog.c_str(), "w");
        if (!log) {
            Debug::LogError("--frame-log " + options.frameLog + ": the file cannot be written");
            result.failed = true;
            return result;
        }
        world.SetPhaseTiming(true);
        std::fprintf(log, "frame,scene,since_last_ms,step_ms");
        // The header and the rows below walk the phases in the same order, which keeps each value
        // under its name.
        for (int p = 0; p < static_cast<int>(World::Phase::Count); ++p)
            std::fprintf(log, ",%s_ms", World::PhaseName(static_cast<World::Phase>(p)));
        std::fprintf(log, ",present_ms,draw_calls,batches,ui_calls\n");
    }
    // The first step needs a screen size even if no Resized event ever arrives.
    Screen::SetSize(window.width(), window.height());
    // Some displays (a virtual one, a compositor that ignores the request) accept vsync and then
    // return at once: seen over the first frames, their pacing falls back to the clock.
    bool vsyncWorks = window.vsync();
    double swapSeconds = 0.0;
    while (running && !StopRequested() && (frames < 0 || result.frames < frames)) {
        events.clear();
        window.Poll(events);
        for (const PlatformEvent& e : events) {
            const Vector2 p{e.x, e.y};
            switch (e.kind) {
            case PlatformEvent::Kind::Quit: running = false; break;
            case PlatformEvent::Kind::Resized: Screen::SetSize(window.width(), window.height()); break;
            case PlatformEvent::Kind::KeyDown:
                // Closing only clears the flag: the rest of this batch of events is still handled,
                // and the loop then leaves before another step.
                if (e.key == Key::Escape) running = false;
                if (e.key == Key::F11) window.ToggleFullscreen();
                // The frame to be saved has not been stepped yet, so the key leaves a request that
                // is met after the step.
                if (e.key == Key::F12) wantShot = true;
                if (e.key == Key::F3) render.SetDebugDraw(!render.debugDraw());
                if (e.key == Key::M) ToggleSound(world);
                break;
            case PlatformEvent::Kind::MouseMove:
                // The mouse acts as one more pointer with the fixed id MouseSource, beside the
                // fingers with their own ids.
                input.MouseMoved(p);
                input.Move(InputSystem::MouseSource, p);
                break;
            case PlatformEvent::Kind::MouseDown: input.Down(InputSystem::MouseSource, p); break;
            case PlatformEvent::Kind::MouseUp: input.Up(InputSystem::MouseSource); break;
            case PlatformEvent::Kind::FingerDown: input.Down(e.finger, p); break;
            case PlatformEvent::Kind::FingerMove: input.Move(e.finger, p); break;
            case PlatformEvent::Kind::FingerUp: input.Up(e.finger); break;
            case PlatformEvent::Kind::FingerCancel: input.Cancel(e.finger); break;
            }
        }
        if (!running) break;
        const auto frameStart = Clock::now();
        // The first frame has no previous one to measure: it lasts the usual 1/60 s.
        double dt = result.frames == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(frameStart - last).count();
        worstFrame = std::max(worstFrame, dt);
        // After a stall of 2 s the world advances by only 0.333 s, while `worstFrame`, taken just
        // above, keeps the full 2 s.
        if (dt > 1.0 / 3.0) dt = 1.0 / 3.0;
        // Replaced last, so that the worst frame and the log still tell real time when the
        // simulation runs on the fixed delta.
        if (options.fixedStep) dt = limits.fixedDeltaTime;
        // For the log: unlike `dt` it is neither capped nor replaced, and it is 0 for the first
        // frame.
        const double measured = result.frames == 0 ? 0.0 : std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        world.Step(static_cast<float>(dt));
        const auto stepEnd = Clock::now();
        ++result.frames;
        // Read after the step, so that the numbers belong to the frame about to be presented.
        renderCpuMs += render.lastFrame().cpuMs;
        lastDrawCalls = render.lastFrame().drawCalls;
        mostDrawCalls = std::max(mostDrawCalls, lastDrawCalls);
        const bool lastFrame = frames >= 0 && result.frames == frames;
        // Screenshots are taken before Present, because OpenGL leaves the back buffer undefined
        // after a swap. Only this requested one can fail the run; an F12 shot that fails is just
        // logged.
        if (lastFrame && !options.screenshot.empty()) result.failed = !SaveScreenshot(window, options.screenshot);
        if (wantShot) {
            SaveScreenshot(window, ScreenshotName(options.screenshotFolder));
            wantShot = false;
        }
        const auto presentStart = Clock::now();
        window.Present();
        const double presented = std::chrono::duration<double>(Clock::now() - presentStart).count();
        if (result.frames <= 30) swapSeconds += presented;
        if (log) {
            const RenderSystem::Stats& s = render.lastFrame();
            std::fprintf(log, "%lld,%d,%.3f,%.3f", result.frames, world.ActiveSceneIndex(), measured * 1000.0,
                         std::chrono::duration<double, std::milli>(stepEnd - frameStart).count());
            for (int p = 0; p < static_cast<int>(World::Phase::Count); ++p)
                std::fprintf(log, ",%.3f", world.lastPhaseMs(static_cast<World::Phase>(p)));
            std::fprintf(log, ",%.3f,%d,%d,%d\n", presented * 1000.0, s.drawCalls, s.batches, s.uiCalls);
        }
        // Decided once, at frame 30: presents that took less than 0.125 s in total average under
        // 4.2 ms, too short for a display that makes them wait. From then on the sleep below sets
        // the pace.
        if (result.frames == 30 && vsyncWorks && swapSeconds / 30.0 < 1.0 / 240.0) vsyncWorks = false;
        if (!options.paced) continue;
        const int target = Time::targetFrameRate();
        // A target frame rate above 0 is kept by the clock even when vsync works; without one, a
        // working vsync has already made Present wait.
        if (target <= 0 && vsyncWorks) continue;
        // With a target of 30 the period is 33.3 ms, so a frame that has used 12 ms sleeps for
        // about 21.3 ms. With no target and no working vsync the period is 16.7 ms.
        const double period = 1.0 / (target > 0 ? target : 60);
        const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        // A late frame does not sleep, and the next one is due a period after its own start, so
        // lost time is not made up by a burst of short frames.
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    if (log) {
        world.SetPhaseTiming(false);
        // Buffered lines may reach the disk only on closing, so a full disk can show up as late as
        // this.
        if (std::fclose(log) != 0) Debug::LogError("--frame-log " + options.frameLog + ": the file could not all be written");
    }
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.simulatedSeconds = Time::unscaledTime();
    // Zero frames are possible, for instance when the window closes at once; the guards below then
    // report 0 instead of dividing by zero.
    const double ran = static_cast<double>(result.frames);
    result.report = {{"windowed", true},
                     {"fps", static_cast<float>(result.wallSeconds > 0.0 ? ran / result.wallSeconds : 0.0)},
                     {"render_cpu_ms_per_frame", static_cast<float>(ran > 0 ? renderCpuMs / ran : 0.0)},
                     {"draw_calls", lastDrawCalls},
                     {"draw_calls_max", mostDrawCalls},
                     {"worst_frame_ms", static_cast<float>(worstFrame * 1000.0)},
                     {"gl", window.Describe()}};
    return result;
}

} // namespace engine
