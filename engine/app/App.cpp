#include "engine/app/App.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/app/WindowLoop.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchScript.h"
#include "engine/render/GlDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"

namespace engine {

namespace {

std::atomic<bool> stopRequested{false};
void RequestStop(int) { stopRequested = true; }

struct Options {
    bool headless = false;
    std::optional<int> scene;
    std::string sceneFile;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 0;
    double fixedDt = 1.0 / 60.0;
    std::string dataDir;
    std::string report;
    std::vector<std::string> check;
    bool mute = false;
    std::string window = "540x960";
    bool fullscreen = false;
    std::string input;
    std::string screenshot;
    bool unpaced = false;
};

// "WxH" with each side 64..16384.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

constexpr long long DefaultHeadlessFrames = 600;

// The engine's modules for one world, in floor order (which is also the order their systems run
// within a phase). Declared after the world they join, so they go before it.
struct Modules {
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<AnimationSystem> animation;
    std::unique_ptr<CameraSystem> cameras;
};

Modules InstallModules(World& world, const ProjectSettings& settings, bool mute) {
    Modules m;
    m.render = InstallRender(world);
    m.ui = InstallUi(world);
    m.input = InstallInput(world);
    m.audio = InstallAudio(world, {mute, settings.assetsDir + "/sounds"});
    m.animation = InstallAnimation(world, settings.assetsDir + "/animation");
    m.cameras = InstallCameras(world);
    return m;
}

nlohmann::json ToJson(const ReportValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

} // namespace

App::App(AppInfo info) : info_(std::move(info)) {}

void App::AddReportSection(std::string name, std::function<ReportSection()> read) {
    sections_.emplace_back(std::move(name), std::move(read));
}

int App::Run(int argc, const char* const* argv) {
    Options o;
    CLI::App cli{info_.title + ": a runner through short stages toward a growing kingdom"};
    cli.set_version_flag("--version", info_.title + " " + info_.version);
    cli.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time");
    auto* sceneOpt = cli.add_option("--scene", o.scene, "Build index of the scene to start at (default 0)")->check(CLI::NonNegativeNumber);
    auto* fileOpt = cli.add_option("--scene-file", o.sceneFile, "Run this scene file as the active scene");
    sceneOpt->excludes(fileOpt);
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this much simulated time")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed of the random generator (default 0)");
    cli.add_option("--fixed-dt", o.fixedDt, "Seconds per headless frame (default 1/60)")->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--data-dir", o.dataDir, "Folder of the save store (default $XDG_DATA_HOME/" + info_.folderName + ")");
    cli.add_option("--report", o.report, "Write a JSON report of the run to this file at exit");
    cli.add_flag("--mute", o.mute, "No sound: play on the silent device (headless runs always do)");
    cli.add_option("--check", o.check, "Check these scene or template files without running; exit 1 if any is refused");
    cli.add_option("--window", o.window, "Window size WxH in screen points (default 540x960; headless: the screen size)");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 toggles)");
    cli.add_option("--input", o.input, "Play touches from this script (see README)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG to this file (with --frames)");
    cli.add_flag("--unpaced", o.unpaced, "Draw frames as fast as possible, for measuring");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n%s", e.what(), cli.help().c_str());
        return 2;
    }

    int windowW = 0, windowH = 0;
    if (!ParseSize(o.window, windowW, windowH)) {
        std::fprintf(stderr, "--window %s: WIDTHxHEIGHT expected, each 64 to 16384 (e.g. 540x960)\n", o.window.c_str());
        return 2;
    }
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "--screenshot needs a window: leave out --headless (where there is no display, run under xvfb-run)\n");
        return 2;
    }
    if (!o.screenshot.empty() && !o.frames) {
        std::fprintf(stderr, "--screenshot needs --frames N: the picture is the Nth frame\n");
        return 2;
    }

    ProjectSettings settings;
    settings.assetsDir = info_.assetsDir;
    std::vector<std::string> problems;
    if (!LoadProjectSettings(info_.assetsDir + "/project.json", settings, problems)) {
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        return 1;
    }

    if (!o.check.empty()) {
        World world(settings);
        data::Install(world);
        // The modules register their asset kinds, so clips and controllers check as in a run.
        const auto modules = InstallModules(world, settings, true);
        if (onWorldReady_) onWorldReady_();
        bool allValid = true;
        for (const std::string& file : o.check) {
            std::vector<std::string> fileProblems;
            auto loaded = DataLoader::LoadFile(world, file, std::nullopt, fileProblems);
            for (const auto& p : fileProblems) std::printf("%s\n", p.c_str());
            if (!loaded) allValid = false;
        }
        return allValid ? 0 : 1;
    }

    if (o.scene && *o.scene >= static_cast<int>(settings.scenes.size())) {
        std::fprintf(stderr, "--scene %d: the build list has %zu scene(s), 0 to %zu\n", *o.scene, settings.scenes.size(),
                     settings.scenes.empty() ? 0 : settings.scenes.size() - 1);
        return 2;
    }
    std::optional<TouchScript> script;
    if (!o.input.empty()) {
        std::vector<std::string> scriptProblems;
        script = TouchScript::Load(o.input, scriptProblems);
        if (!script) {
            for (const auto& p : scriptProblems) std::fprintf(stderr, "%s\n", p.c_str());
            return 1;
        }
    }
    // Declared before the world, so that it closes after everything that draws into it.
    std::unique_ptr<Window> window;
    if (!o.headless) {
        std::string why;
        WindowOptions wo;
        wo.title = info_.title;
        wo.width = windowW;
        wo.height = windowH;
        wo.fullscreen = o.fullscreen;
        window = Window::Open(wo, why);
        if (!window) {
            std::fprintf(stderr, "%s: %s. Run with --headless, or under a virtual display: xvfb-run ./play\n",
                         info_.title.c_str(), why.c_str());
            return 3;
        }
        Debug::Log("drawing with " + window->Describe());
        Screen::SetSize(window->width(), window->height());
    } else {
        Screen::SetSize(windowW, windowH);
    }

    Random::InitState(o.seed);
    Time::Reset();
    PrefsStore store;
    store.Open(PrefsStore::ResolveFolder(o.dataDir, info_.folderName));
    Prefs::Use(&store);

    World world(settings);
    data::Install(world);
    const auto modules = InstallModules(world, settings, o.mute || o.headless);
    if (window) modules.render->SetDevice(&window->device());
    if (script) modules.input->SetScript(std::move(*script));
    if (onWorldReady_) onWorldReady_();
    const bool loaded = o.sceneFile.empty() ? world.LoadSceneNow(o.scene.value_or(0)) : world.LoadSceneFileNow(o.sceneFile);
    if (!loaded) {
        Prefs::Use(nullptr);
        return 1;
    }

    const float dt = static_cast<float>(o.fixedDt);
    long long frames = window ? -1 : DefaultHeadlessFrames;
    if (o.frames) frames = *o.frames;
    else if (o.seconds) {
        // A limit past what a run could ever reach is simply "run on"; the conversion must not overflow.
        const double wanted = std::ceil(*o.seconds / o.fixedDt - 1e-9);
        frames = wanted >= 9.0e18 ? std::numeric_limits<long long>::max() : static_cast<long long>(wanted);
    }
    else if (!window) Debug::Log("no --frames or --seconds: running " + std::to_string(DefaultHeadlessFrames) + " frames");

    stopRequested = false;
    auto previousInt = std::signal(SIGINT, RequestStop);
    auto previousTerm = std::signal(SIGTERM, RequestStop);
    const auto wallStart = std::chrono::steady_clock::now();
    long long ran = 0;
    WindowLoopResult windowed;
    int status = 0;
    if (window) {
        WindowLoopOptions lo;
        lo.frames = frames;
        lo.screenshot = o.screenshot;
        lo.screenshotFolder = PrefsStore::ResolveFolder(o.dataDir, info_.folderName);
        lo.paced = !o.unpaced;
        windowed = RunWindowLoop(world, *window, *modules.render, *modules.input, lo, stopRequested);
        ran = windowed.frames;
        if (windowed.screenshotFailed) status = 1;
    } else {
        for (; ran < frames && !stopRequested; ++ran) world.Step(dt);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);

    if (!o.report.empty()) {
        nlohmann::json report;
        report["scene"] = world.ActiveSceneIndex();
        report["scene_path"] = world.ActiveScenePath();
        report["frames"] = ran;
        report["sim_seconds"] = window ? Time::unscaledTime() : static_cast<double>(ran) * o.fixedDt;
        report["wall_seconds"] = wall;
        report["seed"] = o.seed;
        report["windowed"] = window != nullptr;
        if (window) {
            report["fps"] = wall > 0.0 ? static_cast<double>(ran) / wall : 0.0;
            report["render_cpu_ms_per_frame"] = ran > 0 ? windowed.renderCpuMs / static_cast<double>(ran) : 0.0;
            report["draw_calls"] = windowed.lastDrawCalls;
            report["gl"] = window->Describe();
        }
        nlohmann::json sounds = nlohmann::json::object();
        for (const auto& [clip, count] : modules.audio->oneShotCounts()) sounds[clip] = count;
        report["audio"] = sounds;
        for (const auto& [name, read] : sections_) {
            nlohmann::json section = nlohmann::json::object();
            for (const auto& [key, value] : read()) section[key] = ToJson(value);
            report[name] = section;
        }
        nlohmann::json log = nlohmann::json::array();
        const auto& lines = Debug::Lines();
        const std::size_t first = lines.size() > 100 ? lines.size() - 100 : 0;
        for (std::size_t i = first; i < lines.size(); ++i) log.push_back(lines[i].text);
        report["log"] = log;
        std::ofstream out(o.report, std::ios::trunc);
        out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        out.close();
        if (!out) {
            std::fprintf(stderr, "could not write the report to %s\n", o.report.c_str());
            status = 1;
        }
    }
    Prefs::Use(nullptr);
    return status;
}

} // namespace engine
