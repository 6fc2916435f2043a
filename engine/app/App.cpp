#include "engine/app/App.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unistd.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/app/EditPass.h"
#include "engine/app/HeadlessLoop.h"
#include "engine/app/LocalAnalytics.h"
#include "engine/app/LocalSocial.h"
#include "engine/app/Modules.h"
#include "engine/app/WindowLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentDevice.h"
#include "engine/audio/SoundMeter.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/data/ProjectFile.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchPilot.h"
#include "engine/input/TouchRecorder.h"
#include "engine/input/TouchScript.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/math/Random.h"
#include "engine/render/GlDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"

namespace engine {

namespace {

std::atomic<bool> stopRequested{false};
void RequestStop(int) { stopRequested = true; }

// SIGINT and SIGTERM end the run between two frames (the report is still written) while it lives.
class StopOnSignals {
public:
    StopOnSignals() : int_(std::signal(SIGINT, RequestStop)), term_(std::signal(SIGTERM, RequestStop)) { stopRequested = false; }
    ~StopOnSignals() {
        std::signal(SIGINT, int_);
        std::signal(SIGTERM, term_);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    void (*int_)(int);
    void (*term_)(int);
};

// A number the way a person writes it, finite and within [low, high]; CLI11's own range checks let
// "nan" through and word their limits as 309-digit numbers.
CLI::Validator NumberIn(double low, double high, const std::string& what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            const double v = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < low || v > high)
                return what + " expected, not '" + text + "'";
            return "";
        },
        what);
}

CLI::Validator WholeNumberFrom(long long low, const std::string& what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < low) return what + " expected, not '" + text + "'";
            return "";
        },
        what);
}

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

nlohmann::json ToJson(const ReportValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

// Writes beside `path` and renames over it, so that a report that cannot be written leaves the
// last one whole. "" when written, else why not.
std::string WriteWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".writing-" + std::to_string(getpid());
    std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    if (!out) return std::strerror(errno);
    out << text;
    out.close();
    std::error_code ec;
    if (!out) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temporary, ec);
        return why;
    }
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return "";
    std::filesystem::remove(temporary, ec);
    return std::filesystem::is_directory(path) ? "it is a folder" : ec.message();
}

// The run report: the run, the modules' sections, the game's sections and the last log lines.
bool WriteReport(const World& world, const AppOptions& options, const RunResult& run, const nlohmann::json& modules,
                 const ReportValues& values, const ReportSections& sections) {
    nlohmann::json report;
    report["scene"] = world.ActiveSceneIndex();
    report["scene_path"] = world.ActiveScenePath();
    report["frames"] = run.frames;
    report["sim_seconds"] = run.simulatedSeconds;
    report["wall_seconds"] = run.wallSeconds;
    report["seed"] = options.seed;
    for (const auto& [key, value] : run.report) report[key] = ToJson(value);
    for (const auto& [name, section] : modules.items()) report[name] = section;
    for (const auto& [key, read] : values) report[key] = ToJson(read());
    for (const auto& [name, read] : sections) {
        nlohmann::json section = nlohmann::json::object();
        for (const auto& [key, value] : read()) section[key] = ToJson(value);
        report[name] = section;
    }
    nlohmann::json log = nlohmann::json::array();
    const auto& lines = Debug::Lines();
    const std::size_t first = lines.size() > 100 ? lines.size() - 100 : 0;
    for (std::size_t i = first; i < lines.size(); ++i) log.push_back(lines[i].text);
    report["log"] = log;
    const std::string why = WriteWhole(options.report, report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (why.empty()) return true;
    std::fprintf(stderr, "could not write the report to %s: %s\n", options.report.c_str(), why.c_str());
    return false;
}

} // namespace

bool StopRequested() { return stopRequested; }

App::App(AppInfo info) : info_(std::move(info)) {}

void App::AddReportSection(std::string name, std::function<ReportSection()> read) {
    sections_.emplace_back(std::move(name), std::move(read));
}

void App::AddReportValue(std::string key, std::function<ReportValue()> read) {
    values_.emplace_back(std::move(key), std::move(read));
}

int App::Run(int argc, const char* const* argv) {
    AppOptions options;
    if (const auto decided = ParseCommandLine(argc, argv, options)) return *decided;

    ProjectSettings settings;
    settings.assetsDir = info_.assetsDir;
    std::vector<std::string> problems;
    if (!LoadProjectSettings(info_.assetsDir + "/project.json", settings, problems)) {
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        return 1;
    }
    if (!options.check.empty()) return CheckFiles(settings, options.check);
    if (!options.edit.empty()) return EditFiles(settings, options.edit);
    if (!options.bakeNavmesh.empty()) return BakeNavmeshes(settings, options.bakeNavmesh);
    if (options.scene && *options.scene >= static_cast<int>(settings.scenes.size())) {
        std::fprintf(stderr, "--scene %d: the build list has %zu scene(s), 0 to %zu\n", *options.scene, settings.scenes.size(),
                     settings.scenes.empty() ? 0 : settings.scenes.size() - 1);
        return 2;
    }
    return Play(settings, options);
}

std::optional<int> App::ParseCommandLine(int argc, const char* const* argv, AppOptions& o) const {
    CLI::App cli{info_.title + ": a runner through short stages toward a growing kingdom"};
    cli.set_version_flag("--version", info_.title + " " + info_.version);
    cli.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time");
    auto* sceneOpt = cli.add_option("--scene", o.scene, "Build index of the scene to start at (default 0)")
                         ->check(WholeNumberFrom(0, "a build index, 0 or more,"));
    auto* fileOpt = cli.add_option("--scene-file", o.sceneFile, "Run this scene file as the active scene");
    sceneOpt->excludes(fileOpt);
    cli.add_option("--frames", o.limits.frames, "Stop after this many frames")->check(WholeNumberFrom(0, "a number of frames, 0 or more,"));
    cli.add_option("--seconds", o.limits.seconds, "Stop after this much simulated time")
        ->check(NumberIn(0.0, std::numeric_limits<double>::max(), "a number of seconds, 0 or more,"));
    cli.add_option("--seed", o.seed, "Seed of the random generator (default 0)");
    cli.add_option("--fixed-dt", o.limits.fixedDeltaTime, "Seconds per headless frame (default 1/60)")
        ->check(NumberIn(1e-4, 1.0, "seconds per frame from 0.0001 to 1"));
    cli.add_option("--data-dir", o.dataDir, "Folder of the save store (default $XDG_DATA_HOME/" + info_.folderName + ")");
    cli.add_option("--report", o.report, "Write a JSON report of the run to this file at exit");
    cli.add_flag("--mute", o.mute, "No sound: play on the silent device (headless runs always do)");
    auto* checkOpt =
        cli.add_option("--check", o.check, "Check these data files (scenes, templates, the project, materials, sounds, animation controllers) without running; exit 1 if any is refused");
    cli.add_option("--edit", o.edit,
                   "Settle these scene files as the scene editor would (snaps, ground probes) and write them back; "
                   "exit 1 if any is refused")
        ->excludes(checkOpt);
    cli.add_option("--bake-navmesh", o.bakeNavmesh,
                   "Bake the navigation mesh of these scene files and write each beside its scene (Stage2.json: Stage2.navmesh); "
                   "exit 1 if any is refused")
        ->excludes(checkOpt);
    cli.add_option("--window", o.window, "Window size WxH in screen points (default 540x960; headless: the screen size)");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 toggles)");
    auto* inputOpt = cli.add_option("--input", o.input, "Play touches from this script (see README)");
    cli.add_flag("--autopilot", o.autopilot, "Let the game play itself through touches, as a player would")->excludes(inputOpt);
    cli.add_option("--record", o.record, "Write every touch of the run to this file, as a script for --input");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG to this file (with --frames)");
    cli.add_flag("--unpaced", o.unpaced, "Draw frames as fast as possible, for measuring");
    cli.add_option("--frame-log", o.frameLog, "Write one CSV line per windowed frame to this file: its time by phase, its draw calls");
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
    if (!ParseSize(o.window, o.windowWidth, o.windowHeight)) {
        std::fprintf(stderr, "--window %s: WIDTHxHEIGHT expected, each 64 to 16384 (e.g. 540x960)\n", o.window.c_str());
        return 2;
    }
    if (o.autopilot && !makePilot_) {
        std::fprintf(stderr, "--autopilot: %s has no pilot\n", info_.title.c_str());
        return 2;
    }
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "--screenshot needs a window: leave out --headless (where there is no display, run under xvfb-run)\n");
        return 2;
    }
    if (!o.frameLog.empty() && o.headless) {
        std::fprintf(stderr, "--frame-log needs a window: headless frames all last the fixed delta\n");
        return 2;
    }
    if (!o.screenshot.empty() && !o.limits.frames) {
        std::fprintf(stderr, "--screenshot needs --frames N: the picture is the Nth frame\n");
        return 2;
    }
    return std::nullopt;
}

int App::CheckFiles(const ProjectSettings& settings, const std::vector<std::string>& files) {
    World world(settings);
    const Modules modules = InstallModules(world, true);
    if (onWorldReady_) onWorldReady_();
    bool allValid = true;
    for (const std::string& file : files) {
        std::vector<std::string> problems;
        const bool valid = DataLoader::CheckFile(world, file, problems) && CheckSceneInWorld(settings, file, problems);
        for (const auto& p : problems) std::printf("%s\n", p.c_str());
        if (!valid) allValid = false;
    }
    return allValid ? 0 : 1;
}

bool App::CheckSceneInWorld(const ProjectSettings& settings, const std::string& file, std::vector<std::string>& problems) {
    if (DataLoader::KindOf(file) != "scene") return true;
    World world(settings);
    const Modules modules = InstallModules(world, true);
    if (onWorldReady_) onWorldReady_();
    world.SetEditMode(true);
    if (!world.LoadSceneFileNow(file)) return true;  // refused: the loader's check has said why
    if (modules.navigation->bakedAheadProblem().empty()) return true;
    problems.push_back(modules.navigation->bakedAheadProblem());
    return false;
}

int App::BakeNavmeshes(const ProjectSettings& settings, const std::vector<std::string>& files) {
    bool allValid = true;
    for (const std::string& file : files) {
        // The ground as the check and a run see it: the scene's objects in a fresh world, in edit
        // mode, so that no behaviour moves anything before the bake.
        World world(settings);
        const Modules modules = InstallModules(world, true);
        if (onWorldReady_) onWorldReady_();
        world.SetEditMode(true);
        if (!world.LoadSceneFileNow(file)) {  // the log has said why
            allValid = false;
            continue;
        }
        std::string said;
        if (!modules.navigation->BakeAhead(said)) allValid = false;
        std::printf("%s\n", said.c_str());
    }
    return allValid ? 0 : 1;
}

int App::EditFiles(const ProjectSettings& settings, const std::vector<std::string>& files) {
    bool allValid = true;
    for (const std::string& file : files) {
        // A fresh world per file: nothing of one scene stands in the way of the next one's probes.
        World world(settings);
        const Modules modules = InstallModules(world, true);
        if (onWorldReady_) onWorldReady_();
        const EditResult result = RunEditPass(world, file);
        for (const auto& line : result.lines) std::printf("%s\n", line.c_str());
        if (!result.loaded) {
            allValid = false;
            continue;
        }
        std::printf("%s: %d object(s) changed in %d edit frame(s)%s\n", file.c_str(), result.moved, result.frames,
                    result.written ? "; written back" : "; the file is unchanged");
    }
    return allValid ? 0 : 1;
}

std::unique_ptr<Window> App::OpenWindow(const AppOptions& options, bool saving) const {
    if (options.headless) {
        Screen::SetSize(options.windowWidth, options.windowHeight);
        return nullptr;
    }
    std::string why;
    WindowOptions wo;
    // The player sees at a glance that this session's progress stays in memory.
    wo.title = saving ? info_.title : info_.title + " (progress not saved)";
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    wo.fullscreen = options.fullscreen;
    auto window = Window::Open(wo, why);
    if (!window) {
        std::fprintf(stderr, "%s: %s. Run with --headless, or under a virtual display: xvfb-run ./play\n", info_.title.c_str(),
                     why.c_str());
        return nullptr;
    }
    Debug::Log("drawing with " + window->Describe());
    Screen::SetSize(window->width(), window->height());
    return window;
}

int App::Play(const ProjectSettings& settings, const AppOptions& options) {
    std::optional<TouchScript> script;
    if (!options.input.empty()) {
        std::vector<std::string> problems;
        script = TouchScript::Load(options.input, problems);
        if (!script) {
            for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
            return 1;
        }
    }
    // The same library InstallAudio takes up. Headless too: a stage opened for the first time
    // in the run finds its sounds made instead of rendering them on its opening frame.
    UseSounds(settings.assetsDir + "/sounds")->MakeAllAhead();
    if (!options.headless) {
        std::vector<std::shared_ptr<const Font>> fonts{Font::Default()};
        for (const std::string& name : info_.fonts)
            if (auto font = Font::Find(name, info_.assetsDir); font && font != fonts.front()) fonts.push_back(std::move(font));
        for (const auto& font : fonts)
            if (font) font->BakeAhead(Font::PrintableAscii() + info_.glyphs);
    }
    // No frame waits for the disk, in a window or headless: the durable write of a save (the
    // kingdom's opening, a won stage's bounty) goes to the store's writer thread. What must follow
    // a save (an analytics milestone) waits for the store to acknowledge it, so a headless run
    // reports the same for the same seed however long the disk takes.
    PrefsStore store;
    store.SetSaveInBackground(true);
    const std::string dataFolder = PrefsStore::ResolveFolder(options.dataDir, info_.folderName);
    store.Open(dataFolder);
    if (!store.Notice().empty()) std::fprintf(stderr, "%s\n", store.Notice().c_str());
    // Before the world, so that it closes after everything that draws into it.
    const std::unique_ptr<Window> window = OpenWindow(options, store.CanSave());
    if (!window && !options.headless) return 3;

    Random::InitState(options.seed);
    Time::Reset();
    Prefs::Use(&store);
    struct StopUsingStore {
        ~StopUsingStore() { Prefs::Use(nullptr); }
    } stopUsingStore;

    // The outside services: the analytics queue beside the save store (its milestones follow the
    // saves), the social service local.
    LocalAnalytics analytics(dataFolder, 1000, &store);
    LocalSocial social;

    TouchRecorder recorder;
    if (!options.record.empty()) {
        std::string why;
        if (!recorder.Open(options.record, why)) {
            std::fprintf(stderr, "--record %s: the file cannot be written: %s\n", options.record.c_str(), why.c_str());
            return 1;
        }
    }

    World world(settings);
    const Modules modules = InstallModules(world, options.mute || options.headless);
    world.Provide<AnalyticsService>(&analytics);
    world.Provide<SocialService>(&social);
    if (window) modules.render->SetDevice(&window->device());
    if (script) modules.input->SetScript(std::move(*script));
    if (recorder.isOpen()) modules.input->SetRecorder(&recorder);
    if (onWorldReady_) onWorldReady_();
    std::unique_ptr<TouchPilot> pilot;
    if (options.autopilot) {
        pilot = makePilot_();
        modules.input->SetPilot(pilot.get());
    }
    const bool loaded = options.sceneFile.empty() ? world.LoadSceneNow(options.scene.value_or(0))
                                                  : world.LoadSceneFileNow(options.sceneFile);
    if (!loaded) return 1;

    // A window gets the windowed loop; without one, every frame lasts the fixed delta.
    std::unique_ptr<RunLoop> loop;
    if (window)
        loop = std::make_unique<WindowLoop>(*window, *modules.render, *modules.input,
                                            WindowLoopOptions{options.screenshot,
                                                              dataFolder,
                                                              !options.unpaced, !options.screenshot.empty(),
                                                              options.frameLog});
    else
        loop = std::make_unique<HeadlessLoop>();
    RunResult run;
    {
        const StopOnSignals stopOnSignals;
        run = loop->Run(world, options.limits);
    }
    // Every save of the run acknowledged (and what followed them written) before it is reported.
    store.Flush();
    int status = run.failed ? 1 : 0;
    if (std::string why; !recorder.Close(why)) {
        std::fprintf(stderr, "--record %s: the touches could not all be written: %s\n", options.record.c_str(), why.c_str());
        status = 1;
    }
    if (options.report.empty()) return status;
    nlohmann::json sounds = nlohmann::json::object();
    for (const auto& [clip, count] : modules.audio->oneShotCounts()) sounds[clip] = count;
    nlohmann::json dropped = nlohmann::json::object();
    for (const auto& [clip, count] : modules.audio->droppedCounts()) dropped[clip] = count;
    nlohmann::json mix = nullptr;
    if (const SilentDevice* silent = modules.audio->silentDevice())
        mix = {{"peak_dbfs", SoundMeter::ToDb(silent->mixPeak())}, {"clipped_samples", silent->mixClipped()}};
    nlohmann::json progressions = nlohmann::json::array();
    for (const auto& event : analytics.events()) progressions.push_back(event.progression);
    const PhysicsSystem::Report physics = modules.physics->report();
    const nlohmann::json bodies = {{"bodies", physics.bodies},
                                   {"colliders", physics.colliders},
                                   {"triggers", physics.triggers},
                                   {"touching_pairs", physics.touching},
                                   {"contact_events", physics.contactEvents}};
    const NavigationSystem::Report nav = modules.navigation->report();
    const nlohmann::json agents = {{"polygons", nav.polygons}, {"agents", nav.agents}, {"agents_on_mesh", nav.onMesh}};
    // Per scene, which component types were there and how often their moments ran; and every type
    // present anywhere, so one run over all scenes shows what is in use.
    nlohmann::json scenes = nlohmann::json::array();
    std::set<std::string> used;
    for (const World::SceneUse& use : world.SceneUses()) {
        nlohmann::json types = nlohmann::json::object();
        for (const World::TypeUse& t : use.types) {
            types[t.type] = {{"present", t.present}, {"ran", t.ran}};
            if (t.present > 0) used.insert(t.type);
        }
        scenes.push_back({{"scene", use.buildIndex}, {"path", use.path}, {"visits", use.visits}, {"frames", use.frames}, {"components", types}});
    }
    if (!WriteReport(world, options, run,
                     {{"audio", sounds},
                      {"audio_dropped", dropped},
                      {"audio_mix", mix},
                      {"analytics", progressions},
                      {"analytics_earlier", analytics.earlier()},
                      {"physics", bodies},
                      {"navigation", agents},
                      {"scenes", scenes},
                      {"component_types_used", used}},
                     values_, sections_))
        status = 1;
    return status;
}

} // namespace engine
