#include "engine/app/PlaySession.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/app/HeadlessLoop.h"
#include "engine/app/LocalAnalytics.h"
#include "engine/app/LocalSocial.h"
#include "engine/app/Modules.h"
#include "engine/app/WindowLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/RunAhead.h"
#include "engine/data/DataLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchPilot.h"
#include "engine/input/TouchRecorder.h"
#include "engine/input/TouchScript.h"
#include "engine/math/Random.h"
#include "engine/render/GlDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveWriter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

nlohmann::json ToJson(const ReportValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, ReportNothing>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, ReportSection>) {
                nlohmann::json object = nlohmann::json::object();
                for (const auto& [key, entry] : v) object[key] = ToJson(entry);
                return object;
            } else if constexpr (std::is_same_v<T, std::vector<ReportSection>>) {
                nlohmann::json list = nlohmann::json::array();
                for (const ReportSection& section : v) list.push_back(ToJson(section));
                return list;
            } else {
                return nlohmann::json(v);
            }
        },
        static_cast<const ReportVariant&>(value));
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

// Says why a run cannot have its window, with what to do instead.
void TellNoWindow(const std::string& title, const std::string& why) {
    std::fprintf(stderr, "%s: %s. Run with --headless, or under a virtual display: xvfb-run ./play\n", title.c_str(), why.c_str());
}

// The window of a run that is not headless, once its display is open (Window::OpenDisplay). The
// window and its GL context are made on this thread, which pumps their events later (SDL wants
// both on one thread); the device, with the driver's first compiles and draws (the longest part
// of the opening), is made on a thread of its own while the world is made and the first scene
// loads. Wait() gives the window with its context on the calling thread, or nullptr with the
// reason printed.
class WindowOpening {
public:
    // `saving` false: the title says that progress is not saved.
    WindowOpening(const std::string& title, const AppOptions& options, bool saving) : title_(title) {
        WindowOptions wo;
        // The player sees at a glance that this session's progress stays in memory.
        wo.title = saving ? title : title + " (progress not saved)";
        wo.width = options.windowWidth;
        wo.height = options.windowHeight;
        wo.fullscreen = options.fullscreen;
        window_ = Window::Open(wo, why_);
        if (!window_) return;
        const bool handOver = RunAhead::OnThreads();
        if (handOver) window_->ReleaseContext();
        ahead_.Start([this, handOver] {
            if (handOver) window_->TakeContext();
            made_ = window_->MakeDevice(why_);
            if (handOver) window_->ReleaseContext();
        });
    }

    std::unique_ptr<Window> Wait() {
        ahead_.Wait();
        if (!window_ || !made_) {
            TellNoWindow(title_, why_);
            return nullptr;
        }
        if (RunAhead::OnThreads()) window_->TakeContext();
        Debug::Log("drawing with " + window_->Describe());
        Screen::SetSize(window_->width(), window_->height());
        return std::move(window_);
    }

private:
    std::string title_;
    std::unique_ptr<Window> window_;
    std::string why_;
    bool made_ = false;  // the device; written by the work ahead, read after it
    RunAhead ahead_;     // last: it ends (waits) before the rest goes
};

} // namespace

struct PlaySession::Parts {
    AppOptions options;
    GameHooks hooks;
    // Before the world, so that it closes after everything that draws into it.
    std::unique_ptr<Window> window;
    PrefsStore store;
    struct StopUsingStore {
        ~StopUsingStore() { Prefs::Use(nullptr); }
    } stopUsingStore;
    std::unique_ptr<LocalAnalytics> analytics;
    LocalSocial social;
    TouchRecorder recorder;
    std::optional<World> world;
    Modules modules;  // before the world goes
    std::unique_ptr<TouchPilot> pilot;
    std::unique_ptr<RunLoop> loop;
};

PlaySession::PlaySession(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
PlaySession::~PlaySession() = default;

namespace {

// The touch script of --input; nullopt with nothing to play, false (problems printed) when refused.
bool LoadScript(const AppOptions& options, std::optional<TouchScript>& script) {
    if (options.input.empty()) return true;
    std::vector<std::string> problems;
    script = TouchScript::Load(options.input, problems);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return script.has_value();
}

// The save store and the outside services: the analytics queue beside the store (its milestones
// follow the saves), the social service local.
void OpenStore(PlaySession::Parts& p, const std::string& folder) {
    // No frame waits for the disk, in a window or headless: the durable write of a save (the
    // kingdom's opening, a won stage's bounty) goes to the store's writer thread. What must follow
    // a save (an analytics milestone) waits for the store to acknowledge it, so a headless run
    // reports the same for the same seed however long the disk takes. The browser's store is in
    // memory, written at once and acknowledged once the page has copied it to IndexedDB.
    p.store.SetWriter(MakePlatformWriter());
    p.store.Open(folder);
    if (!p.store.Notice().empty()) std::fprintf(stderr, "%s\n", p.store.Notice().c_str());
    Prefs::Use(&p.store);
    p.analytics = std::make_unique<LocalAnalytics>(folder, 1000, &p.store);
}

// The world with every module, the outside services and the game's set-up, the touches' sources
// and the first scene loaded; false when the scene was refused.
bool MakeWorld(PlaySession::Parts& p, const ProjectSettings& settings, std::optional<TouchScript> script) {
    const AppOptions& options = p.options;
    p.world.emplace(settings);
    World& world = *p.world;
    p.modules = InstallModules(world, options.mute || options.headless);
    world.Provide<AnalyticsService>(p.analytics.get());
    world.Provide<SocialService>(&p.social);
    if (script) p.modules.input->SetScript(std::move(*script));
    if (p.recorder.isOpen()) p.modules.input->SetRecorder(&p.recorder);
    if (p.hooks.onWorldReady) p.hooks.onWorldReady();
    if (options.autopilot) {
        p.pilot = p.hooks.makePilot();
        p.modules.input->SetPilot(p.pilot.get());
    }
    // In a window the first scene's glyphs bake on threads of their own from its load on, while
    // the window opens; inline (the browser) each glyph is baked when first drawn instead.
    p.modules.ui->SetBakeGlyphsAhead(!options.headless && RunAhead::OnThreads());
    return options.sceneFile.empty() ? world.LoadSceneNow(options.scene.value_or(0)) : world.LoadSceneFileNow(options.sceneFile);
}

} // namespace

std::unique_ptr<PlaySession> PlaySession::Start(std::string title, std::string folderName, const ProjectSettings& settings,
                                                const AppOptions& options, GameHooks hooks, int& status) {
    status = 1;
    std::optional<TouchScript> script;
    if (!LoadScript(options, script)) return nullptr;
    auto parts = std::make_unique<Parts>();
    Parts& p = *parts;
    p.options = options;
    p.hooks = std::move(hooks);
    const bool windowed = !options.headless;
    // SDL's video first of all, before this run starts any thread (Window::OpenDisplay).
    if (std::string why; windowed && !Window::OpenDisplay(why)) {
        TellNoWindow(title, why);
        status = 3;
        return nullptr;
    }
    // The sounds render ahead while the rest is made (the same library InstallAudio takes up);
    // headless, from the first clip asked for, so that a stage opened for the first time in a
    // run finds its clips made while a run that names no sound starts as fast as it can. Where
    // run-ahead work runs inline (the browser) nothing is gained by starting it early: each clip
    // is made when first asked for.
    if (windowed && RunAhead::OnThreads()) UseSounds(settings.assetsDir + "/sounds")->MakeAllAhead();
    else UseSounds(settings.assetsDir + "/sounds")->MakeAllAheadOnFirstUse();
    // The layout's screen until a window says what it really is.
    Screen::SetSize(options.windowWidth, options.windowHeight);
    Random::InitState(options.seed);
    Time::Reset();
    const std::string folder = PrefsStore::ResolveFolder(options.dataDir, folderName);
    OpenStore(p, folder);
    std::optional<WindowOpening> opening;
    if (windowed) opening.emplace(title, options, p.store.CanSave());
    if (std::string why; !options.record.empty() && !p.recorder.Open(options.record, why)) {
        std::fprintf(stderr, "--record %s: the file cannot be written: %s\n", options.record.c_str(), why.c_str());
        return nullptr;
    }
    if (!MakeWorld(p, settings, std::move(script))) return nullptr;
    if (!opening) {
        p.loop = std::make_unique<HeadlessLoop>(options.limits);
    } else {
        p.window = opening->Wait();
        if (!p.window) {
            status = 3;
            return nullptr;
        }
        p.modules.render->SetDevice(&p.window->device());
        p.loop = std::make_unique<WindowLoop>(
            *p.window, *p.modules.render, *p.modules.input,
            WindowLoopOptions{options.screenshot, folder, !options.unpaced && !PlatformPacesFrames(), !options.screenshot.empty(),
                              options.frameLog, options.launched},
            options.limits);
    }
    status = 0;
    auto session = std::unique_ptr<PlaySession>(new PlaySession(std::move(parts)));
    session->dataFolder_ = folder;
    return session;
}

bool PlaySession::Frame() { return parts_->loop->Frame(*parts_->world); }

long long PlaySession::analyticsSent() const {
    return static_cast<long long>(parts_->analytics->events().size() + parts_->analytics->earlier());
}

bool PlaySession::savesPending() const { return parts_->store.writing(); }

bool PlaySession::paced() const { return !parts_->options.headless && !parts_->options.unpaced; }

int PlaySession::Finish() {
    Parts& p = *parts_;
    const RunResult run = p.loop->Finish(*p.world);
    // Every save of the run acknowledged (and what followed them written) before it is reported.
    p.store.Flush();
    int status = run.failed ? 1 : 0;
    if (std::string why; !p.recorder.Close(why)) {
        std::fprintf(stderr, "--record %s: the touches could not all be written: %s\n", p.options.record.c_str(), why.c_str());
        status = 1;
    }
    if (!p.options.report.empty() && !WriteReport(run)) status = 1;
    return status;
}

// The run report: the run, the loop's values, the world's and its modules' sections, the outside
// services', the game's values and sections, and the last log lines.
bool PlaySession::WriteReport(const RunResult& run) {
    const Parts& p = *parts_;
    const World& world = *p.world;
    ReportSection sections = run.report;
    world.Report(sections);
    std::vector<std::string> progressions;
    for (const auto& event : p.analytics->events()) progressions.push_back(event.progression);
    sections.push_back({"analytics", std::move(progressions)});
    sections.push_back({"analytics_earlier", p.analytics->earlier()});
    for (const auto& [key, read] : p.hooks.values) sections.push_back({key, read()});
    for (const auto& [name, read] : p.hooks.sections) sections.push_back({name, read()});

    nlohmann::json report;
    report["scene"] = world.ActiveSceneIndex();
    report["scene_path"] = world.ActiveScenePath();
    report["frames"] = run.frames;
    report["sim_seconds"] = run.simulatedSeconds;
    report["wall_seconds"] = run.wallSeconds;
    report["seed"] = p.options.seed;
    for (const auto& [key, value] : sections) report[key] = ToJson(value);
    nlohmann::json log = nlohmann::json::array();
    const auto& lines = Debug::Lines();
    const std::size_t first = lines.size() > 100 ? lines.size() - 100 : 0;
    for (std::size_t i = first; i < lines.size(); ++i) log.push_back(lines[i].text);
    report["log"] = log;
    const auto replace = nlohmann::json::error_handler_t::replace;
    reportLine_ = report.dump(-1, ' ', false, replace);
    const std::string why = WriteWhole(p.options.report, report.dump(2, ' ', false, replace) + "\n");
    if (why.empty()) return true;
    std::fprintf(stderr, "could not write the report to %s: %s\n", p.options.report.c_str(), why.c_str());
    return false;
}

} // namespace engine
