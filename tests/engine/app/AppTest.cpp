/*
 * Runs the built game as a separate process and judges it from outside: by its exit status, what
 * it prints, and the report and save files it leaves. Each test works in a temporary folder of its
 * own, writes the input files there, and points the game's data folder into it. The tests cover
 * the command line and the checking of data files, baking navigation meshes, runs that must repeat
 * for the same seed, and saving when the folder is in use, the report cannot be written or the
 * store cannot be read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "GameProcess.h"
#include "TempDir.h"
#include "engine/storage/PrefsStore.h"

namespace {

// Runs the built game with `args` (already shell-quoted where needed), after `env`.
GameRun Game(const std::string& args, const std::string& env = "") { return RunGame(args, "", env); }

// With exceptions off, a missing or malformed file gives a discarded value instead of throwing,
// which callers can test with is_discarded.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

class AppTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // the game can read it at once. Writing a name again replaces the old content.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // Begins with a space so that it can be appended to other arguments.
    std::string DataDir() const { return " --data-dir " + dir.path() + "/data"; }
    TempDir dir;
};

// One row for each outcome. The statuses follow a pattern: 0 for success, 1 when a file is refused
// or cannot be read or written, 2 when the command line itself is at fault, 3 when there is no
// display.
TEST_F(AppTest, CommandLineOutcomes) {
    const std::string good = Write("good.json", R"({"kind": "scene", "objects": [{"name": "A"}]})");
    const std::string bad = Write("bad.json", R"({"kind": "scene", "objects": [{"name": "A", "tag": 5}]})");
    // No display of any kind: not X, not Wayland, and SDL's invisible drivers not asked for.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    // Opening a pipe that has no writer blocks, so the game must recognise it by its type before
    // opening it, or the row would hang.
    const std::string fifo = dir.path() + "/fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A plain file used as if it were a folder: nothing can be created beneath it, not even by
    // root, so the rows that write there fail wherever the tests run.
    const std::string notAFolder = Write("file", "");
    const std::string badMaterial = Write("mat.json", R"({"kind": "material", "color": "red"})");
    const std::string badProject = Write("project.json", R"({"kind": "project", "tags": 3})");
    const std::string unknownKind = Write("odd.json", R"({"kind": "materal"})");
    std::string layers;  // 200,000 of them once stalled the start for 8 s
    for (int i = 0; i < 200000; ++i) layers += i ? ", {}" : "{}";
    const std::string crowdedSound = Write("crowded.json", R"({"kind": "sound", "layers": [)" + layers + "]}");
    // 400 units of ground in cells of 0.05 make 8000 cells a side, the figures the refusal must
    // quote.
    const std::string wideGround = Write("wide.json", R"({"kind": "scene", "objects": [{"name": "Ground", "components": [
        {"type": "BoxCollider", "size": [400, 1, 400]}, {"type": "NavMeshSurface", "cellSize": 0.05}]}]})");
    // The hero's controller has neither the runner's "Aerial" nor the banner's "End".
    const std::string undriven = Write("undriven.json", R"({"kind": "scene", "objects": [
        {"name": "Runner", "components": [{"type": "Animator", "controller": "Hero"}, {"type": "Ork", "myAnimator": {"object": "Runner"}}]},
        {"name": "Panel", "components": [{"type": "Animator", "controller": "Hero"}, {"type": "Text"}, {"type": "ConditionPanel", "text": {"object": "Panel"}}]}]})");
    const std::string noBuildList = Write("empty-project.json", R"({"kind": "project", "scenes": []})");
    Write("template.json", R"({"kind": "template", "objects": [{"name": "T"}]})");
    // The first entry is a proper scene and the second a template, so the problem must point at
    // index 1. Both names are given relative to the project file, which lies in the same folder.
    const std::string goneScene = Write("template-project.json", R"({"kind": "project", "scenes": ["good.json", "template.json"]})");
    // Every data file the game ships, whatever its kind, is one a content author can check.
    std::string shipped;
    // Each path brings its own leading space, which is why the row below joins the list directly
    // to "--check". All the files are checked in a single run.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ASSETS_DIR))
        if (entry.path().extension() == ".json") shipped += " " + entry.path().string();
    struct Case {
        std::string args;
        int status;
        std::string output;  // a piece the output must contain
        std::string env = "";
        // The default is a control character expected in no message, so a row that names nothing
        // passes this check.
        std::string absent = "\x01";  // a piece it must not contain
    } cases[] = {
        {"--bogus", 2, "Usage"},
        {"--frames -3", 2, "Usage"},
        {"--fixed-dt 0", 2, "Usage"},
        {"--seed banana", 2, "Usage"},
        {"--scene 99 --headless", 2, "the build list has"},
        {"--scene 1 --scene-file " + good, 2, "Usage"},
        {"--help", 0, "--scene-file"},
        {"--version", 0, "Crown Runner"},
        {"--check " + good, 0, ""},
        {"--check " + good + " " + bad, 1, bad + ": $.objects[0].tag: a tag of the project expected"},
        {"--check " + dir.path() + "/missing.json", 1, "missing.json: $: a readable file expected"},
        {"--check" + shipped, 0, "", "", ": $"},
        {"--check " + badMaterial + " " + badProject, 1, badMaterial + ": $.color: a list of 3 or 4 numbers expected"},
        {"--check " + badProject, 1, badProject + ": $.tags: a list of string expected, not an integer"},
        {"--check " + unknownKind, 1, unknownKind + ": $.kind: one of \"scene\", \"template\", \"animator controller\", \"material\", \"project\", \"sound\" expected"},
        {"--check " + noBuildList, 1, noBuildList + ": $.scenes: a build list of at least one scene expected"},
        {"--check " + crowdedSound, 1, crowdedSound + ": $.layers: at most 64 layers expected"},
        {"--check " + wideGround, 1, wideGround + ": $: a navigation mesh that bakes expected; the ground spans 8000 x 8000 cells"},
        {"--check " + undriven, 1, undriven + ": $.objects[0].components[1].myAnimator: an animator whose controller has the parameters "
                                   "set here expected; controller 'Hero' (" ASSETS_DIR "/animation/Hero.json) has no bool 'Aerial' (Ork.myAnimator on 'Runner')"},
        {"--check " + undriven, 1, undriven + ": $.objects[1].components[2]: an animator whose controller has the parameters set here "
                                   "expected; controller 'Hero' (" ASSETS_DIR "/animation/Hero.json) has no bool 'End' (ConditionPanel on 'Panel')"},
        {"--check " + goneScene, 1, goneScene + ": $.scenes[1]: a scene file expected; 'template.json' is a template"},
        {"--headless --frames 3" + DataDir() + " --scene-file " + bad, 1, "was refused"},
        {"--frames 2" + DataDir(), 3, "Run with --headless, or under a virtual display: xvfb-run ./play", noDisplay},
        {"--window 12x9" + DataDir(), 2, "WIDTHxHEIGHT expected"},
        {"--headless --screenshot x.png --frames 1" + DataDir(), 2, "--screenshot needs a window"},
        {"--input " + dir.path() + "/none.txt --headless" + DataDir(), 1, "none.txt: the touch script could not be read"},
        {"--headless --autopilot --input " + good + DataDir(), 2, "--input excludes --autopilot"},
        {"--headless --frames 1 --record " + notAFolder + "/touches.txt" + DataDir(), 1, "--record " + notAFolder + "/touches.txt: the file cannot be written"},
        {"--check " + fifo, 1, "fifo.json: $: a regular file expected, not a device, pipe or socket"},
        {"--headless --frames 1" + DataDir() + " --scene-file " + fifo, 1, "a regular file expected"},
        {"--check " + dir.path(), 1, ": $: a regular file expected, not a folder", "", "MiB"},
        {"--headless --seconds nan" + DataDir(), 2, "--seconds: a number of seconds, 0 or more, expected, not 'nan'"},
        {"--headless --fixed-dt nan" + DataDir(), 2, "--fixed-dt: seconds per frame from 0.0001 to 1 expected, not 'nan'"},
        {"--headless --seconds -1" + DataDir(), 2, "a number of seconds, 0 or more, expected, not '-1'", "", "17976931348623157"},
        {"--headless --frames 1" + DataDir() + " --report " + dir.path(), 1, "could not write the report to " + dir.path() + ": it is a folder"},
        {"--headless --frames 1" + DataDir() + " --report " + notAFolder + "/report.json", 1, "could not write the report to"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the others; the arguments and
    // the whole output are printed with it.
    for (const Case& c : cases) {
        const GameRun r = Game(c.args, c.env);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find(c.absent), std::string::npos) << c.args << "\n" << r.out;
    }
}

// The content tools' round: a scene with a surface is refused until its mesh is baked ahead,
// and again once its ground has moved, with the command that rebuilds it.
TEST_F(AppTest, ANavigationMeshIsBakedAheadByOneCommandAndRefusedWhenItsGroundHasChanged) {
    // The mesh lies beside its scene and takes its name: walk.json gives walk.navmesh.
    const std::string mesh = dir.path() + "/walk.navmesh";
    // The rows build on each other and must stay in this order. The scene is rewritten for each
    // row while the mesh file stays: first there is none, then it is baked, then it matches, then
    // the floor has moved 3 along z. The 20 × 1 × 20 box has its low corner at (-10, -1, -10),
    // which the move takes to z = -7. Its six faces make the 12 triangles.
    struct Case {
        std::string command, floorAt;
        int status;
        std::string output;
    } cases[] = {
        {"--check", "[0, -0.5, 0]", 1, mesh + ": there is none; rebuild it with tools/bake-navmesh"},
        {"--bake-navmesh", "[0, -0.5, 0]", 0, mesh + ": 3 polygons from 12 triangles of ground"},
        {"--check", "[0, -0.5, 0]", 0, ""},
        {"--check", "[0, -0.5, 3]", 1, mesh + ": a corner of the ground at (-10, -1, -10) is now at (-10, -1, -7); rebuild it"},
    };
    for (const Case& c : cases) {
        const std::string path = Write("walk.json", R"({"kind": "scene", "objects": [
            {"name": "Surface", "components": [{"type": "NavMeshSurface", "layers": ["Ground"]}]},
            {"name": "Floor", "layer": "Ground", "transform": {"position": )" + c.floorAt + R"(}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})");
        const GameRun r = Game(c.command + " " + path);
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << c.command << "\n" << r.out;
    }
}

TEST_F(AppTest, ReportDescribesTheRunAndRepeatsForTheSameSeed) {
    const std::string report = dir.path() + "/report.json";
    const GameRun r = Game("--headless --scene 1 --seconds 1 --fixed-dt 0.1 --seed 7" + DataDir() + " --report " + report);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto first = ReadJson(report);
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(first["scene"], 1);
    // 1 s at 0.1 s per frame. The simulated time is compared with a tolerance, since a sum of
    // tenths is not exact in binary.
    EXPECT_EQ(first["frames"], 10);
    EXPECT_NEAR(first["sim_seconds"].get<double>(), 1.0, 1e-9);
    EXPECT_TRUE(first["wall_seconds"].is_number());
    for (const char* key : {"Tier", "Score", "ScoreFill", "ScoreBounty", "ScoreMultiplier", "LightStage"})
        EXPECT_TRUE(first["macros"].contains(key)) << key;
    EXPECT_TRUE(first["log"].is_array());

    // Uses the same data folder and the same report path. The first report is already in memory,
    // so it may be overwritten, and the two can only match if the first run saved nothing that
    // changes the start of the second.
    ASSERT_EQ(Game("--headless --scene 1 --seconds 1 --fixed-dt 0.1 --seed 7" + DataDir() + " --report " + report).status, 0);
    auto second = ReadJson(report);
    auto a = first, b = second;
    // Real time differs from run to run; everything else in the report must be equal.
    a.erase("wall_seconds");
    b.erase("wall_seconds");
    EXPECT_EQ(a, b);
}

// Saves go to the store's writer thread headless too, and the milestones wait for them: the
// report is the same for the same seed all the same. Two fresh folders with the same pending
// bounty, a kingdom visit that raises tiers, a stage won, the next visit.
TEST_F(AppTest, AHeadlessRunThatSavesRepeatsForTheSameSeed) {
    nlohmann::json reports[2];
    for (int run = 0; run < 2; ++run) {
        // A folder for each run: progress saved by the first would otherwise change where the
        // second starts.
        const std::string data = dir.path() + "/data" + std::to_string(run);
        {
            // The inner block closes the store before the game starts. Were it still open, the
            // game would find the folder in use and play without saving, as the test after this
            // one shows.
            engine::PrefsStore store;
            ASSERT_TRUE(store.Open(data));
            store.SetInt("ScoreBounty", 9000);
            ASSERT_TRUE(store.Save());
        }
        const std::string report = dir.path() + "/saving" + std::to_string(run) + ".json";
        const GameRun r = Game("--headless --autopilot --seconds 100 --seed 3 --data-dir " + data + " --report " + report);
        ASSERT_EQ(r.status, 0) << r.out;
        reports[run] = ReadJson(report);
        ASSERT_FALSE(reports[run].is_discarded());
        reports[run].erase("wall_seconds");
    }
    // These two checks make sure that the runs really raised tiers and recorded milestones; two
    // runs in which nothing happened would also be equal.
    EXPECT_GE(reports[0]["kingdom"]["tierUps"].get<int>(), 3) << reports[0].dump(1);
    EXPECT_GE(reports[0]["analytics"].size(), 4u);
    EXPECT_EQ(reports[0], reports[1]);
}

// A second copy of the game on a folder in use (here the test holds it) says so at start, plays
// on from the saved progress and writes nothing: no save, no milestone.
TEST_F(AppTest, ASecondCopyOnTheDataFolderPlaysWithoutSaving) {
    const std::string data = dir.path() + "/data";
    // Stays open until the test ends, and that is what makes the game the second copy on the
    // folder.
    engine::PrefsStore first;
    ASSERT_TRUE(first.Open(data));
    first.SetInt("Tier", 5);
    first.SetInt("ScoreBounty", 9000);
    // Saved before the game starts, because the game is expected to play on from these values.
    ASSERT_TRUE(first.Save());
    const std::string report = dir.path() + "/second.json";
    const GameRun r = Game("--headless --autopilot --seconds 10 --data-dir " + data + " --report " + report);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Another copy of the game is running on " + data + ": this one plays on without saving"),
              std::string::npos) << r.out;
    const auto played = ReadJson(report);
    EXPECT_GE(played["macros"]["Tier"].get<int>(), 6) << "it played the visit from the saved progress";
    // The game reached at least tier 6 in its own memory, yet the store still holds the tier 5 and
    // the full bounty written above.
    EXPECT_EQ(engine::PrefsStore::ReadSaved(data), (std::map<std::string, int>{{"ScoreBounty", 9000}, {"Tier", 5}}));
    EXPECT_FALSE(std::filesystem::exists(data + "/analytics.jsonl")) << "no milestone of progress that was never saved";
}

// Writing fails as on a full disk (even for root); the report of the last run must stay whole.
TEST_F(AppTest, AReportThatCannotBeWrittenLeavesTheLastOneWhole) {
    const std::string report = Write("report.json", "{\"the\": \"last run\"}\n");
    // The size limit of 0 makes writes to regular files fail, while output through the pipe still
    // arrives. Such a write would normally kill the process with SIGXFSZ; the empty trap ignores
    // the signal, and an ignored signal stays ignored across exec, so the game sees an ordinary
    // write error. With exec the status is the game's own.
    const std::string command = "sh -c 'trap \"\" XFSZ; ulimit -f 0; exec " + std::string(GAME_EXE) + " --headless --frames 1" +
                                DataDir() + " --report " + report + "'";
    const GameRun r = RunCommand(command);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("could not write the report to " + report + ": "), std::string::npos) << r.out;
    std::ifstream in(report);
    std::stringstream kept;
    kept << in.rdbuf();
    // Compared whole, so a report that was emptied or partly overwritten fails here.
    EXPECT_EQ(kept.str(), "{\"the\": \"last run\"}\n");
    // The failed attempt must not leave a half-written file beside the report either.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".writing-"), std::string::npos) << "left behind: " << entry.path();
}

TEST_F(AppTest, AnUnreadableStoreIsMovedAsideAndPlayGoesOn) {
    const std::string data = dir.path() + "/data";
    // Made here because the broken database has to be in place before the game first opens the
    // folder.
    std::filesystem::create_directories(data);
    std::ofstream(data + "/progress.db") << "this is not a database";
    const GameRun r = Game("--headless --frames 1 --data-dir " + data);
    EXPECT_EQ(r.status, 0) << r.out;
    int asides = 0;
    // Adds 1 for each name that begins with the prefix, so whatever follows it in the name does
    // not matter. Exactly one is expected: the bad file is kept, and moved aside once.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        asides += entry.path().filename().string().rfind("progress.db.unreadable", 0) == 0;
    EXPECT_EQ(asides, 1) << r.out;
}

} // namespace
