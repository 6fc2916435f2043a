/*
 * Turns a command line into one run of the program and its exit status. Run parses the options,
 * loads the project settings that every mode takes, then either checks, edits or bakes the named
 * files or plays the game. What the game registers in hooks_ has to be there before Run, because
 * parsing, the file passes and the play session all read it. In the code here, 1 means that data
 * was refused and 2 that the command line cannot be carried out.
 */
#include "engine/app/App.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/app/CheckPass.h"
#include "engine/app/EditPass.h"
#include "engine/app/FrameDriver.h"
#include "engine/app/Modules.h"
#include "engine/data/DataLoader.h"
#include "engine/data/ProjectFile.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// A number the way a person writes it, finite and within [low, high]; CLI11's own range checks let
// "nan" through and word their limits as 309-digit numbers.
CLI::Validator NumberIn(double low, double high, const std::string& what) {
    // The lambda copies the limits and the text, because the validator is used after this function
    // has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            // strtod sets errno only on failure and never clears it, so an older ERANGE would
            // otherwise refuse a good number.
            errno = 0;
            const double v = std::strtod(text.c_str(), &end);
            // Each test stops a different input: no number at all (empty text), something left
            // over ("5s"), a value out of range for a double ("1e999"), and "nan" or "inf", which
            // strtod reads without complaint. NaN needs the isfinite test, since it compares false
            // with both limits.
            if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < low || v > high)
                return what + " expected, not '" + text + "'";
            // To CLI11 an empty string means that the value is accepted; any other text is the
            // error shown.
            return "";
        },
        what);
}

// Base 10 is fixed, so "010" is ten and not an octal eight, and "1.5" is refused because reading
// stops at the point. There is only a lower limit here; the upper one is that of long long, by way
// of ERANGE.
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
    // Splits at the first 'x' and demands that stoi use up each side entirely. For "540x960" x is
    // 3: the first stoi uses 3 characters, the second 7 - 3 - 1 = 3. "540x960x2" fails, as the
    // second side has 5 characters and only 3 are used. w and h may already be overwritten when
    // the result is false.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
    } catch (const std::exception&) {
        // stoi throws both for a side without digits, as in "x960", and for one too large for an
        // int.
        return false;
    }
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

} // namespace

App::App(AppInfo info) : info_(std::move(info)) {}

void App::AddReportSection(std::string name, std::function<ReportSection()> read) {
    hooks_.sections.emplace_back(std::move(name), std::move(read));
}

void App::AddReportValue(std::string key, std::function<ReportValue()> read) {
    hooks_.values.emplace_back(std::move(key), std::move(read));
}

int App::Run(int argc, const char* const* argv) {
    AppOptions options;
    // A value here is the final exit status, 0 after --help or --version, so those work even where
    // the project file cannot be loaded.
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
    // This cannot be checked while parsing, as the number of scenes is known only once the
    // settings are loaded. With 3 scenes, 0 to 2 pass and 3 is refused. The file passes above
    // never look at the index, so they return before it matters.
    if (options.scene && *options.scene >= static_cast<int>(settings.scenes.size())) {
        // The empty list is handled apart, because size() - 1 on an unsigned 0 would wrap to a
        // huge number.
        std::fprintf(stderr, "--scene %d: the build list has %zu scene(s), 0 to %zu\n", *options.scene, settings.scenes.size(),
                     settings.scenes.empty() ? 0 : settings.scenes.size() - 1);
        return 2;
    }
    return Play(settings, options);
}

// Returns nullopt when the run should go on, otherwise the exit status to end with. The options
// are bound to the fields of `o`, which parse fills in; a field whose option is not given keeps
// the value it came with. Checks that involve several options or the hooks follow after the parse.
std::optional<int> App::ParseCommandLine(int argc, const char* const* argv, AppOptions& o) const {
    CLI::App cli{info_.title + ": a runner through short stages toward a growing kingdom"};
    cli.set_version_flag("--version", info_.title + " " + info_.version);
    cli.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time");
    auto* sceneOpt = cli.add_option("--scene", o.scene, "Build index of the scene to start at (default 0)")
                         ->check(WholeNumberFrom(0, "a build index, 0 or more,"));
    auto* fileOpt = cli.add_option("--scene-file", o.sceneFile, "Run this scene file as the active scene");
    // Both name the scene to start from, so giving the two together is a parse error.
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
    // In CLI11 the help and version requests are themselves kinds of ParseError, so they must be
    // caught first; otherwise --help would print to stderr and end with 2.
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
    // Runs whether or not --window was given, so the default text in the options must parse as
    // well.
    if (!ParseSize(o.window, o.windowWidth, o.windowHeight)) {
        std::fprintf(stderr, "--window %s: WIDTHxHEIGHT expected, each 64 to 16384 (e.g. 540x960)\n", o.window.c_str());
        return 2;
    }
    if (o.autopilot && !hooks_.makePilot) {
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

// The problems go to stdout as the result of the pass, unlike those of the project settings in
// Run, which go to stderr.
int App::CheckFiles(const ProjectSettings& settings, const std::vector<std::string>& files) {
    std::vector<std::string> problems;
    const bool valid = RunCheckPass(settings, files, hooks_.onWorldReady, problems);
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    return valid ? 0 : 1;
}

// A refused scene does not stop the loop: the remaining files are still baked, and the status is 1
// if any one failed.
int App::BakeNavmeshes(const ProjectSettings& settings, const std::vector<std::string>& files) {
    bool allValid = true;
    for (const std::string& file : files) {
        // The ground as the check and a run see it: the scene's objects in a fresh world, in edit
        // mode, so that no behaviour moves anything before the bake.
        World world(settings);
        // The modules and the game's own hook come before the scene is loaded, so that they are in
        // place when its objects appear. The bake below goes through the navigation module kept
        // here.
        const Modules modules = InstallModules(world, true);
        if (hooks_.onWorldReady) hooks_.onWorldReady();
        world.SetEditMode(true);
        if (!world.LoadSceneFileNow(file)) {  // the log has said why
            allValid = false;
            continue;
        }
        std::string said;
        // `said` is printed whether the bake worked or not, so it carries the reason as well as
        // the success line.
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
        if (hooks_.onWorldReady) hooks_.onWorldReady();
        const EditResult result = RunEditPass(world, file);
        // Printed before the test for a refused file, so whatever the pass had to say about that
        // file is not lost.
        for (const auto& line : result.lines) std::printf("%s\n", line.c_str());
        if (!result.loaded) {
            allValid = false;
            continue;
        }
        // A file that needed no change still counts as valid; only one that could not be loaded
        // makes the status 1.
        std::printf("%s: %d object(s) changed in %d edit frame(s)%s\n", file.c_str(), result.moved, result.frames,
                    result.written ? "; written back" : "; the file is unchanged");
    }
    return allValid ? 0 : 1;
}

// Without a session no frame is run, and `status`, handed to Start, goes on to EndWithoutFrames.
// Otherwise the session is moved into DriveFrames, whose result becomes the exit status, and must
// not be used here afterwards.
int App::Play(const ProjectSettings& settings, const AppOptions& options) {
    int status = 0;
    auto session = PlaySession::Start(info_.title, info_.folderName, settings, options, hooks_, status);
    if (!session) return EndWithoutFrames(status);
    return DriveFrames(std::move(session));
}

} // namespace engine
