/*
 * Writes controllers and templates into a temporary assets folder, runs the check pass on one
 * template and compares its first problem with an expected piece of text. Each row of the table
 * gets its own folder with both controllers but only that row's templates, so the same rig can
 * pass beside an answering model and be refused alone. The relay is registered before the pass
 * runs, since the templates refer to it by its registered name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/app/CheckPass.h"
#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace {

// What answers the test controller's events.
class CheckRelay : public engine::Behaviour {
public:
    void Ping() {}
    void Say(int) {}
    static void Reflect(engine::TypeDecl& d) {
        d.Operation("Ping", &CheckRelay::Ping);
        d.Operation("Say", &CheckRelay::Say);
    }
};

// Ping is the event at index 0, so the lone rig's expected problem points at clips[0].events[0].
constexpr const char* Controller = R"({"kind": "animator controller", "entry": "Idle",
  "states": [{"name": "Idle", "clip": "Idle"}],
  "clips": [{"name": "Idle", "events": [{"time": 0.5, "operation": "Ping"}, {"time": 0.7, "operation": "Say", "argument": "7"}]}]})";
constexpr const char* Rig = R"({"kind": "template", "objects": [{"name": "Rig", "components": [{"type": "Animator", "controller": "Test"}]}]})";
constexpr const char* Model = R"({"kind": "template", "objects": [{"name": "Model", "components": [
  {"type": "Animator", "controller": "Test"}, {"type": "CheckPassRelay"}]}]})";
// The relay is on the object, so Say is found and only its argument is left to refuse.
constexpr const char* Mute = R"({"kind": "template", "objects": [{"name": "Mute", "components": [
  {"type": "Animator", "controller": "Silly"}, {"type": "CheckPassRelay"}]}]})";
// Says "x" where Say takes a whole number.
constexpr const char* Silly = R"({"kind": "animator controller", "entry": "Idle", "states": [{"name": "Idle", "clip": "Idle"}],
  "clips": [{"name": "Idle", "events": [{"time": 0.5, "operation": "Say", "argument": "x"}]}]})";

// A controller's events are checked against every object that plays it, in the files checked and
// across the assets: a bare rig that tools copy plays it without answering, its copies answer.
TEST(CheckPassTest, AnEventNoObjectPlayingItsControllerAnswersIsRefused) {
    engine::Debug::SetConsole(false);
    engine::TypeRegistry::Get().Add<CheckRelay>("CheckPassRelay");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // below the assets folder
        std::string checked;
        std::string problem;  // "" for none; else a piece of the first line expected
    } cases[] = {
        {"a rig whose copies answer", {{"templates/Rig.json", Rig}, {"templates/Model.json", Model}}, "templates/Rig.json", ""},
        {"a rig alone", {{"templates/Rig.json", Rig}}, "templates/Rig.json",
         "Test.json: $.clips[0].events[0].operation: an operation declared on an object that plays controller 'Test' expected; "
         "none of them declares 'Ping' ('Rig' in "},
        {"an argument of the wrong kind", {{"templates/Mute.json", Mute}}, "templates/Mute.json",
         "Silly.json: $.clips[0].events[0].argument: an int expected for 'Say' on every object that plays controller 'Silly'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir assets;
        std::filesystem::create_directories(assets.path() + "/templates");
        std::filesystem::create_directories(assets.path() + "/animation");
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // the pass reads it.
        std::ofstream(assets.path() + "/animation/Test.json") << Controller;
        // Written for every row: the first expects no problem although this bad argument lies in
        // the same assets folder.
        std::ofstream(assets.path() + "/animation/Silly.json") << Silly;
        for (const auto& [path, text] : c.files) std::ofstream(assets.path() + "/" + path) << text;
        engine::ProjectSettings settings;
        settings.assetsDir = assets.path();
        std::vector<std::string> problems;
        const bool valid = engine::RunCheckPass(settings, {assets.path() + "/" + c.checked}, {}, problems);
        EXPECT_EQ(valid, c.problem.empty());
        if (c.problem.empty()) {
            // The message is evaluated only on failure, so front() is not called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_FALSE(problems.empty());
        // A piece is enough: the lone rig's text breaks off after "('Rig' in ", so what follows
        // may vary.
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

} // namespace
