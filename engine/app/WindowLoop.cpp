/*
 * Runs a world in a window, one frame per call: window events go to the input and a few keys, the
 * world steps by the measured or a fixed delta, the picture is presented, and the pacer and the
 * frame log get the timings. Events come before the step, so a touch counts in the frame that
 * reads it. The totals gathered on the way become the run's result in Finish, which closes the
 * log.
 */
#include "engine/app/WindowLoop.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <utility>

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

// An empty `error` means that reading the pixels failed, as WritePng is then not called.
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

// The stamp is local time to the second. With `ec` a folder that cannot be made does not throw
// here; the write of the picture is left to fail.
std::string ScreenshotName(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder + "/screenshot-" + stamp + ".png";
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

WindowLoop::WindowLoop(Window& window, RenderSystem& render, InputSystem& input, WindowLoopOptions options, const RunLimits& limits)
    : window_(window),
      render_(render),
      input_(input),
      options_(std::move(options)),
      limits_(limits),
      // Without a limit the window stays until it closes; --seconds counts frames of the fixed delta.
      frames_(limits.frames || limits.seconds ? HeadlessLoop::FramesFor(limits) : -1),
      pacer_(window.vsync(), window.refreshRate()),
      start_(Clock::now()),
      last_(start_) {
    Screen::SetSize(window.width(), window.height());
}

// A quit does not cut the loop short: the events polled with it are still handled, and only then
// does the caller hear false.
bool WindowLoop::PumpEvents(World& world) {
    events_.clear();
    window_.Poll(events_);
    bool running = true;
    for (const PlatformEvent& e : events_) {
        const Vector2 p{e.x, e.y};
        switch (e.kind) {
        case PlatformEvent::Kind::Quit: running = false; break;
        case PlatformEvent::Kind::Resized: Screen::SetSize(window_.width(), window_.height()); break;
        case PlatformEvent::Kind::KeyDown:
            if (e.key == Key::Escape) running = false;
            if (e.key == Key::F11) window_.ToggleFullscreen();
            // Only noted here: the picture is taken in Show, once this frame has been stepped.
            if (e.key == Key::F12) wantShot_ = true;
            if (e.key == Key::F3) render_.SetDebugDraw(!render_.debugDraw());
            if (e.key == Key::M) ToggleSound(world);
            break;
        case PlatformEvent::Kind::MouseMove:
            input_.MouseMoved(p);
            input_.Move(InputSystem::MouseSource, p);
            break;
        case PlatformEvent::Kind::MouseDown: input_.Down(InputSystem::MouseSource, p); break;
        case PlatformEvent::Kind::MouseUp: input_.Up(InputSystem::MouseSource); break;
        case PlatformEvent::Kind::FingerDown: input_.Down(e.finger, p); break;
        case PlatformEvent::Kind::FingerMove: input_.Move(e.finger, p); break;
        case PlatformEvent::Kind::FingerUp: input_.Up(e.finger); break;
        case PlatformEvent::Kind::FingerCancel: input_.Cancel(e.finger); break;
        }
    }
    return running;
}

// Pixels are read before Present, since a swap may leave the back buffer undefined. The
// screenshot's time stays out of `lastPresent_`, which the pacer judges vsync by.
void WindowLoop::Show(bool lastFrame) {
    if (lastFrame && !options_.screenshot.empty()) result_.failed = !SaveScreenshot(window_, options_.screenshot);
    if (wantShot_) {
        SaveScreenshot(window_, ScreenshotName(options_.screenshotFolder));
        wantShot_ = false;
    }
    const auto presentStart = Clock::now();
    window_.Present();
    const auto presented = Clock::now();
    lastPresent_ = Seconds(presented - presentStart);
    if (result_.frames == 1) {
        firstFrameMs_ = Seconds(presented - options_.launched) * 1000.0;
        // Only for frames to come: a run of one frame (a screenshot, a start-up measured) ends sooner.
        if (!lastFrame) window_.device().WarmTheRest();
    }
}

bool WindowLoop::Frame(World& world) {
    // Checked before anything is pumped or stepped, so a limit of 0 frames ends the run at once;
    // -1 means no limit.
    if (over_ || StopRequested() || (frames_ >= 0 && result_.frames >= frames_)) return false;
    if (result_.frames == 0 && !options_.frameLog.empty() && !log_.Open(options_.frameLog, world)) {
        result_.failed = true;
        over_ = true;
        return false;
    }
    if (!PumpEvents(world)) {
        over_ = true;
        return false;
    }
    const auto frameStart = Clock::now();
    // The first frame has no previous one to measure: it lasts the usual 1/60 s.
    const double measured = result_.frames == 0 ? 0.0 : Seconds(frameStart - last_);
    // Measured from start to start, so a frame's time includes the previous frame's present and
    // its pacing sleep.
    last_ = frameStart;
    const double real = result_.frames == 0 ? 1.0 / 60.0 : measured;
    worstFrame_ = std::max(worstFrame_, real);
    // After a stall of 2 s the world steps only 1/3 s, while `worstFrame_` keeps the full 2 s.
    const double dt = options_.fixedStep ? limits_.fixedDeltaTime : std::min(real, 1.0 / 3.0);
    world.Step(static_cast<float>(dt));
    const double step = Seconds(Clock::now() - frameStart);
    // Counted before Show, which tells the first frame by a count of 1, and before the last-frame
    // test: with a limit of 300, the 300th frame is the last.
    ++result_.frames;
    const RenderSystem::Stats& stats = render_.lastFrame();
    renderCpuMs_ += stats.cpuMs;
    lastDrawCalls_ = stats.drawCalls;
    mostDrawCalls_ = std::max(mostDrawCalls_, lastDrawCalls_);
    Show(frames_ >= 0 && result_.frames == frames_);
    // The pacer hears of the present before Wait, so a verdict that vsync fails already paces this
    // frame. Wait counts from `frameStart`, so the time spent on the log is part of the period and
    // not added to it.
    pacer_.Presented(result_.frames, frameStart, lastPresent_);
    log_.Write(result_.frames, world, measured, step, lastPresent_, stats.drawCalls, stats.batches, stats.uiCalls);
    if (options_.paced) pacer_.Wait(frameStart);
    return true;
}

// Wall time runs from the loop's construction, so any wait before the first frame lowers the fps:
// 300 frames over 5 s give 60. A run that ends before its first frame reports 0 for the averages
// instead of dividing by zero.
RunResult WindowLoop::Finish(World& world) {
    log_.Close(world);
    RunResult result = result_;
    result.wallSeconds = Seconds(Clock::now() - start_);
    result.simulatedSeconds = Time::unscaledTime();
    const double ran = static_cast<double>(result.frames);
    result.report = {{"windowed", true},
                     {"fps", result.wallSeconds > 0.0 ? ran / result.wallSeconds : 0.0},
                     {"render_cpu_ms_per_frame", ran > 0 ? renderCpuMs_ / ran : 0.0},
                     {"draw_calls", lastDrawCalls_},
                     {"draw_calls_max", mostDrawCalls_},
                     {"worst_frame_ms", worstFrame_ * 1000.0},
                     {"first_frame_ms", firstFrameMs_},
                     {"gl", window_.Describe()}};
    return result;
}

} // namespace engine
