/*
 * Feeds JSON text to DataLoader and looks at the objects that come back or the problems that
 * explain a refusal. Small helpers wrap a fragment of JSON in a whole scene, LoadText builds it
 * against a world that already has a few templates, and the probe components show what their
 * fields received and whether anything woke up. The rule behind most tests is that a file is taken
 * whole or leaves no trace in the world, its template store or the running scene. The last tests
 * hold the project file to the same rule.
 */
#include "engine/data/DataLoader.h"
#include "engine/data/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Debug.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/World.h"
#include "tests/engine/data/LoaderProbes.h"

namespace {

using engine::DataLoader;
using engine::LoadedFile;
using probes::Probe;

// The first object of every scene below: a valid object whose behaviours would wake if any of
// the file were taken in.
std::string Scene(const std::string& objects) {
    // The witness takes index 0, so what a caller passes in starts at $.objects[1]. It must pass
    // at least one object: the comma after the witness would otherwise make the text invalid JSON.
    return R"({"kind": "scene", "objects": [{"id": "w", "name": "Witness", "components": [{"type": "LoaderProbe"}, {"type": "LoaderTarget"}]}, )" +
           objects + "]}";
}

// The fields land in the first component of the second object, so a problem in them is named below
// $.objects[1].components[0]. They cannot be empty, because a comma is already written before
// them.
std::string WithProbe(const std::string& fields) {
    return Scene(R"({"name": "A", "components": [{"type": "LoaderProbe", )" + fields + "}]}");
}

// Like WithProbe, but for a component with required references: leaving out "target" or "leash" is
// itself refused, so a case must give the ones it does not mean to test.
std::string WithNeedy(const std::string& fields) {
    return Scene(R"({"name": "A", "components": [{"type": "LoaderNeedy", )" + fields + "}]}");
}

// Each object the parent of the next, `length` of them after the witness.
std::string Chain(int length) {
    // n0 has no parent and each later object names the one before, so n5 has five above it. With
    // the witness in front, n5 is $.objects[6]. For Chain(70) the first object with more than 64
    // above it is n65, which is why the table expects the problem at $.objects[66].
    std::string objects;
    for (int i = 0; i < length; ++i) {
        if (i) objects += ", ";
        objects += R"({"id": "n)" + std::to_string(i) + R"(", "name": "N")";
        if (i) objects += R"(, "parent": "n)" + std::to_string(i - 1) + "\"";
        objects += "}";
    }
    return Scene(objects);
}

// Makes one readable block of a problem list for the message of a failed check.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Opened as binary so the bytes arrive unchanged, which matters for inputs that contain line ends
// or NULs. A file that cannot be opened gives an empty string rather than an error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Has a LoaderTarget and no LoaderProbe, so it serves as a good template and also as one that
// fails a reference asking for a LoaderProbe.
constexpr const char* kKeg = R"({"kind": "template", "objects": [{"name": "Keg", "components": [{"type": "LoaderTarget"}]}]})";
// A root with no components at all.
constexpr const char* kBox = R"({"kind": "template", "objects": [{"name": "Box"}]})";
// Its own probe refers back to it, so following its references would never end; a reference to it
// has to be refused.
constexpr const char* kLoop = R"({"kind": "template", "objects": [
  {"name": "Loop", "components": [{"type": "LoaderProbe", "prefab": {"template": "Loop"}}]}]})";

// Gives each test a fresh assets folder and a fresh world reading from it. Keg, Box and the chains
// lie on disk without being loaded, so the tests can see when a template is first read and whether
// it is taken back. Crate is already in the world when a test begins.
class DataLoaderTest : public ::testing::Test {
protected:
    // The component types are registered once for the suite, before the first world that loads
    // them is built.
    static void SetUpTestSuite() {
        engine::Debug::SetConsole(false);
        probes::Register();
    }
    // Runs after the members are constructed, so the world already exists while its files are
    // being written. That works because it reads them only when something asks for them.
    void SetUp() override {
        probes::WriteAssets(dir.path());
        std::filesystem::create_directories(dir.path() + "/templates/props");
        std::filesystem::create_directories(dir.path() + "/scenes");
        probes::WriteText(dir.path() + "/templates/Keg.json", kKeg);
        probes::WriteText(dir.path() + "/templates/props/Box.json", kBox);
        probes::WriteText(dir.path() + "/templates/Loop.json", kLoop);
        // Forty links, 8 more than may be followed. The "short" chain after it has exactly the
        // allowed number, so the two together sit on both sides of the limit.
        WriteChain("long", engine::TemplateStore::MaxChain + 8);
        WriteChain("short", engine::TemplateStore::MaxChain);
        ASSERT_TRUE(probes::AddTemplates(world));
        // The list of woken components is shared by all tests, so it is emptied last, after the
        // templates have been added.
        probes::awoken.clear();
    }

    // templates/<name>/0.json … each naming the next; the last names none.
    void WriteChain(const std::string& name, std::size_t length) const {
        // Takes a length of at least 1. For WriteChain("long", 40), file 0 names "long/1" and so
        // on up to file 39, which names nothing.
        std::filesystem::create_directories(dir.path() + "/templates/" + name);
        for (std::size_t i = 0; i < length; ++i) {
            // Starts with its own comma, so that the last link, where it is empty, still gives
            // valid JSON.
            const std::string next = i + 1 < length ? R"(, "prefab": {"template": ")" + name + "/" + std::to_string(i + 1) + "\"}" : "";
            probes::WriteText(dir.path() + "/templates/" + name + "/" + std::to_string(i) + ".json",
                              R"({"kind": "template", "objects": [{"name": "Link", "components": [{"type": "LoaderProbe")" + next + "}]}]}");
        }
    }

    // For texts expected to load. A problem fails the test but does not stop it, so callers still
    // assert the result before they use it.
    std::optional<LoadedFile> Load(const std::string& text) {
        std::vector<std::string> problems;
        auto file = DataLoader::LoadText(world, text, "good.json", std::nullopt, problems);
        EXPECT_TRUE(problems.empty()) << Joined(problems);
        return file;
    }
    // Objects count in file order, and nth counts only the probes among an object's components. An
    // index that does not exist throws from at(), which fails the test without reading past the
    // end. The reference lives as long as the loaded file does.
    static Probe& ProbeOn(const LoadedFile& file, std::size_t object, std::size_t nth = 0) {
        return *file.objects.at(object)->GetComponents<Probe>().at(nth);
    }

    // Must stay declared before the world: the world's initialiser asks for this folder's path,
    // and the folder is removed only after the world is gone.
    TempDir dir;
    // The order of the scene list is the build index used further down: 0 is Good, 1 is Bad, 2 is
    // Crate and 3 is Missing. None of the four files is written by the fixture; the test that
    // needs them writes the first three.
    engine::World world{[this] {
        auto s = probes::Settings(dir.path());
        s.scenes = {"scenes/Good.json", "scenes/Bad.json", "scenes/Crate.json", "scenes/Missing.json"};
        return s;
    }(), &DataLoader::Shared()};
};

// One text that must be refused, and the least its report has to say.
struct BadFile {
    // Also becomes part of the file name given to the loader, so it turns up at the front of each
    // problem of the case.
    const char* name;
    // A std::string rather than a literal because many texts are assembled, and one holds a NUL
    // byte that a plain pointer would end at.
    std::string json;
    const char* path;     // the JSON path the problem names (a prefix of it)
    const char* message;  // what the problem says was expected (part of it)
};

// Each entry is meant to contain one mistake in text that is otherwise valid, so that the named
// problem is the one tested. Most paths start at $.objects[1] because the witness stands first.
// Where a case brings helpers of its own, the index moves on: with two objects called Twin in
// front, the faulty one is $.objects[3]. The problems may name the file by a longer path than the
// table gives.
std::vector<BadFile> BadFiles() {
    // Numbers sit just past a limit where there is one. 2147483648 is one more than a 32-bit int
    // holds and -2147483649 one less. 18446744073709551615 is 2^64 - 1, which a careless
    // conversion would turn into -1. 1e39 is a good double but over the largest float, about
    // 3.4e38. Layer 32 follows the last layer, 31, and index 1001 the last index, 1000.
    return {
        {"malformed JSON", R"({"kind": "scene", "objects": [)", "$", "valid JSON expected"},
        // The parser took a NUL for the end of the text and never read what followed (found by fuzzing).
        {"a NUL byte", std::string(R"({"kind": "scene", "objects": []})") + '\0' + R"(, "objects": [{"name": "A"}])", "$",
         "valid JSON expected (no NUL byte expected; byte 32 is one)"},
        {"not an object", R"(["scene"])", "$", "an object with \"kind\" and \"objects\" expected"},
        // The later value would replace the earlier: a second "objects" once emptied a scene in silence.
        {"a key given twice", R"({"kind": "scene", "objects": [{"name": "A"}], "objects": []})", "$.objects",
         "a key given once expected; this object gives 'objects' twice"},
        {"a key given twice deep down", Scene(R"({"name": "A", "transform": {"scale": [1, 1, 1], "scale": [2, 2, 2]}})"),
         "$.objects[1].transform.scale", "gives 'scale' twice"},
        {"unknown top-level key", R"({"kind": "scene", "objects": [], "version": 2})", "$.version", "no such key"},
        {"unknown kind", R"({"kind": "level", "objects": []})", "$.kind", "\"scene\" or \"template\" expected"},
        {"objects not a list", R"({"kind": "scene", "objects": {}})", "$.objects", "a list of objects expected"},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), "$", "nested deeper than"},
        {"object not an object", Scene("3"), "$.objects[1]", "an object expected, not an integer"},
        {"object without a name", Scene(R"({"id": "a"})"), "$.objects[1].name", "a name (string) expected"},
        {"unknown object key", Scene(R"({"name": "A", "colour": "red"})"), "$.objects[1].colour", "no such key"},
        {"id used twice", Scene(R"({"id": "w", "name": "A"})"), "$.objects[1].id", "an id not used by another object"},
        {"empty id", Scene(R"({"id": "", "name": "A"})"), "$.objects[1].id", "a non-empty string expected"},
        {"unknown tag", Scene(R"({"name": "A", "tag": "Boss"})"), "$.objects[1].tag", "a tag of the project expected"},
        {"unknown layer", Scene(R"({"name": "A", "layer": "Sky"})"), "$.objects[1].layer", "a layer name of the project or a number 0-31"},
        {"layer past 31", Scene(R"({"name": "A", "layer": 32})"), "$.objects[1].layer", "a number 0-31"},
        {"active not a bool", Scene(R"({"name": "A", "active": 1})"), "$.objects[1].active", "true or false expected"},
        {"position of two", Scene(R"({"name": "A", "transform": {"position": [1, 2]}})"), "$.objects[1].transform.position",
         "a list of 3 numbers expected"},
        {"rotation of five", Scene(R"({"name": "A", "transform": {"rotation": [0, 0, 0, 1, 0]}})"),
         "$.objects[1].transform.rotation", "a list of 3 or 4 numbers expected"},
        {"zero quaternion", Scene(R"({"name": "A", "transform": {"rotation": [0, 0, 0, 0]}})"), "$.objects[1].transform.rotation",
         "a quaternion of non-zero length expected"},
        {"scale with a string", Scene(R"({"name": "A", "transform": {"scale": [1, "2", 1]}})"), "$.objects[1].transform.scale[1]",
         "a number expected, not a string"},
        {"unknown transform key", Scene(R"({"name": "A", "transform": {"pos": [0, 0, 0]}})"), "$.objects[1].transform.pos",
         "no such key"},
        {"components not a list", Scene(R"({"name": "A", "components": {}})"), "$.objects[1].components",
         "a list of components expected"},
        {"component without a type", Scene(R"({"name": "A", "components": [{"count": 1}]})"), "$.objects[1].components[0].type",
         "the name of a component type expected"},
        {"unknown component type", Scene(R"({"name": "A", "components": [{"type": "Nope"}]})"),
         "$.objects[1].components[0].type", "a known component type expected; there is no 'Nope'"},
        {"transform as a component", Scene(R"({"name": "A", "components": [{"type": "Transform"}]})"),
         "$.objects[1].components[0].type", "set by its \"transform\" key"},
        {"abstract component", Scene(R"({"name": "A", "components": [{"type": "LoaderHittable"}]})"),
         "$.objects[1].components[0].type", "is only a base"},
        {"unknown field", WithProbe(R"("speeed": 1)"), "$.objects[1].components[0].speeed", "it has no 'speeed'"},
        {"line break in a key", WithProbe(R"("spe\ned": 1)"), "$.objects[1].components[0].spe\\u000aed",
         "it has no 'spe\\u000aed'"},
        {"bool from a number", WithProbe(R"("flag": 1)"), "$.objects[1].components[0].flag", "true or false expected, not an integer"},
        {"int from a fraction", WithProbe(R"("count": 1.5)"), "$.objects[1].components[0].count", "a whole number within 32 bits"},
        {"int past 32 bits", WithProbe(R"("count": 2147483648)"), "$.objects[1].components[0].count", "a whole number within 32 bits"},
        {"int below 32 bits", WithProbe(R"("count": -2147483649)"), "$.objects[1].components[0].count", "a whole number within 32 bits"},
        {"int near 2^64", WithProbe(R"("count": 18446744073709551615)"), "$.objects[1].components[0].count",
         "a whole number within 32 bits"},
        {"float past the float range", WithProbe(R"("speed": 1e39)"), "$.objects[1].components[0].speed",
         "a number within the range of a float"},
        {"string from a number", WithProbe(R"("label": 3)"), "$.objects[1].components[0].label", "a string expected, not an integer"},
        {"Vector2 of three", WithProbe(R"("size": [1, 2, 3])"), "$.objects[1].components[0].size", "a list of 2 numbers expected"},
        {"Vector3 with a string", WithProbe(R"("offset": [0, 0, "up"])"), "$.objects[1].components[0].offset[2]",
         "a number expected, not a string"},
        {"quaternion field of zero length", WithProbe(R"("turn": [0, 0, 0, 0])"), "$.objects[1].components[0].turn",
         "a quaternion of non-zero length expected"},
        {"colour channel above one", WithProbe(R"("tint": [1, 2, 0])"), "$.objects[1].components[0].tint",
         "colour channels from 0 to 1 expected"},
        {"colour of two", WithProbe(R"("tint": [1, 1])"), "$.objects[1].components[0].tint", "a list of 3 or 4 numbers expected"},
        {"enum by an unknown name", WithProbe(R"("mode": "C")"), "$.objects[1].components[0].mode", "one of \"A\" \"B\" expected"},
        {"enum by number", WithProbe(R"("mode": 0)"), "$.objects[1].components[0].mode", "one of \"A\" \"B\" expected"},
        {"list from an object", WithProbe(R"("steps": {})"), "$.objects[1].components[0].steps", "a list of int expected, not an object"},
        {"list element of the wrong type", WithProbe(R"("steps": [1, "2"])"), "$.objects[1].components[0].steps[1]",
         "a whole number within 32 bits"},
        {"list of lists element", WithProbe(R"("grid": [[1], [true]])"), "$.objects[1].components[0].grid[1][0]",
         "a number expected, not a bool"},
        {"struct from a list", WithProbe(R"("spot": [])"), "$.objects[1].components[0].spot", "an object of Waypoint fields expected"},
        {"unknown struct field", WithProbe(R"("spot": {"wiat": 1})"), "$.objects[1].components[0].spot.wiat",
         "Waypoint has no field 'wiat'"},
        {"struct field of the wrong type", WithProbe(R"("path": [{"wait": "long"}])"), "$.objects[1].components[0].path[0].wait",
         "a number expected, not a string"},
        {"dangling object reference", WithProbe(R"("peer": {"object": "Ghost"})"), "$.objects[1].components[0].peer.object",
         "there is no 'Ghost'"},
        {"reference by an ambiguous name",
         Scene(R"({"name": "Twin"}, {"name": "Twin"}, {"name": "A", "components": [{"type": "LoaderProbe", "holder": {"object": "Twin"}}]})"),
         "$.objects[3].components[0].holder.object", "'Twin' names 2 objects"},
        {"reference as a bare string", WithProbe(R"("peer": "w")"), "$.objects[1].components[0].peer",
         "null, {\"object\": ID}, or {\"template\": NAME} expected, not a string"},
        {"reference to both object and template", WithProbe(R"("peer": {"object": "w", "template": "Crate"})"),
         "$.objects[1].components[0].peer", "either \"object\" or \"template\" expected"},
        {"reference to neither", WithProbe(R"("peer": {})"), "$.objects[1].components[0].peer", "either \"object\" or \"template\" expected"},
        {"reference with an unknown key", WithProbe(R"("peer": {"object": "w", "comp": "LoaderProbe"})"),
         "$.objects[1].components[0].peer.comp", "no such key"},
        {"reference to a component of another type", WithProbe(R"("body": {"object": "w", "component": "LoaderProbe"})"),
         "$.objects[1].components[0].body", "a reference to LoaderTarget expected; LoaderProbe is not one"},
        {"reference naming an unknown component type", WithProbe(R"("peer": {"object": "w", "component": "Nope"})"),
         "$.objects[1].components[0].peer.component", "a known component type expected"},
        {"object reference to an object without the type",
         Scene(R"({"id": "bare", "name": "Bare"}, {"name": "A", "components": [{"type": "LoaderProbe", "body": {"object": "bare"}}]})"),
         "$.objects[2].components[0].body", "a reference to LoaderTarget expected; 'Bare' has none"},
        {"component index past the last", WithProbe(R"("peer": {"object": "w", "component": "LoaderProbe", "index": 1})"),
         "$.objects[1].components[0].peer.component", "'Witness' has no LoaderProbe number 1"},
        {"object index past the last", WithProbe(R"("body": {"object": "w", "index": 1})"), "$.objects[1].components[0].body",
         "'Witness' has none"},
        {"index out of range", WithProbe(R"("peer": {"object": "w", "index": 1001})"), "$.objects[1].components[0].peer.index",
         "a number 0-1000 expected"},
        {"required reference missing", WithNeedy(R"("leash": {"anchor": {"object": "w"}})"), "$.objects[1].components[0].target",
         "a required reference to LoaderTarget; 'target' is not set"},
        {"required reference null", WithNeedy(R"("target": null, "leash": {"anchor": {"object": "w"}})"),
         "$.objects[1].components[0].target", "a required reference to LoaderTarget is null"},
        {"required reference in a struct left out", WithNeedy(R"("target": {"object": "w"})"),
         "$.objects[1].components[0].leash.anchor", "'anchor' is not set"},
        {"required reference missing from a struct", WithNeedy(R"("target": {"object": "w"}, "leash": {"length": 3})"),
         "$.objects[1].components[0].leash.anchor", "'anchor' is not set"},
        {"null in a list of required references",
         WithNeedy(R"("target": {"object": "w"}, "leash": {"anchor": {"object": "w"}}, "group": [{"object": "w"}, null])"),
         "$.objects[1].components[0].group[1]", "is null"},
        {"unknown parent", Scene(R"({"name": "A", "parent": "Ghost"})"), "$.objects[1].parent", "there is no 'Ghost'"},
        {"parent not a string", Scene(R"({"name": "A", "parent": 0})"), "$.objects[1].parent", "the id or name of another object"},
        {"own parent", Scene(R"({"id": "a", "name": "A", "parent": "a"})"), "$.objects[1].parent", "cannot be its own parent"},
        {"parent loop", Scene(R"({"id": "a", "name": "A", "parent": "b"}, {"id": "b", "name": "B", "parent": "a"})"),
         "$.objects[1].parent", "without loops"},
        {"parent chain too deep", Chain(70), "$.objects[66].parent", "a parent chain of at most 64 objects"},
        {"problem after parents are linked",
         Scene(R"({"id": "p", "name": "P"}, {"name": "C", "parent": "p", "components": [{"type": "LoaderProbe", "peer": {"object": "Ghost"}}]})"),
         "$.objects[2].components[0].peer.object", "there is no 'Ghost'"},
        {"template with two roots", R"({"kind": "template", "objects": [{"name": "A"}, {"name": "B"}]})", "$.objects",
         "exactly one root object expected, not 2"},
        {"problems in every pass are all reported",
         Scene(R"({"name": "A", "parent": "Ghost", "components": [{"type": "LoaderProbe", "speeed": 1}]})"),
         "$.objects[1].components[0].speeed", "it has no 'speeed'"},
        {"template of no objects", R"({"kind": "template", "objects": []})", "$.objects", "exactly one root object expected, not 0"},
        {"template name reaching out", WithProbe(R"("prefab": {"template": "../x"})"), "$.objects[1].components[0].prefab.template",
         "a template name expected"},
        {"absolute template name", WithProbe(R"("prefab": {"template": "/etc/passwd"})"),
         "$.objects[1].components[0].prefab.template", "a template name expected"},
        {"missing template", WithProbe(R"("prefab": {"template": "Ghost"})"), "$.objects[1].components[0].prefab.template",
         "a template that loads expected; 'Ghost' does not"},
        {"template that names itself", WithProbe(R"("prefab": {"template": "Loop"})"), "$.objects[1].components[0].prefab.template",
         "a template that loads expected; 'Loop' does not"},
        {"template without the component", WithProbe(R"("body": {"template": "Crate", "index": 2})"),
         "$.objects[1].components[0].body", "'Crate' has none"},
        {"unknown asset name", WithProbe(R"("clip": "jmp")"), "$.objects[1].components[0].clip", "no test clip named 'jmp'"},
        {"asset by a number", WithProbe(R"("clip": 3)"), "$.objects[1].components[0].clip",
         "the name of a test clip expected, not an integer"},
        {"asset of a kind no module provides", WithProbe(R"("ghost": "x")"), "$.objects[1].components[0].ghost",
         "no installed module provides that kind of asset"},
        {"required asset left out", Scene(R"({"name": "A", "components": [{"type": "LoaderSpeaker"}]})"),
         "$.objects[1].components[0].clip", "a required test clip; 'clip' is not set"},
        {"required asset null", Scene(R"({"name": "A", "components": [{"type": "LoaderSpeaker", "clip": null}]})"),
         "$.objects[1].components[0].clip", "a required test clip is null"},
        {"operation call as a string", WithProbe(R"("onClick": ["Hit"])"), "$.objects[1].components[0].onClick[0]",
         "{\"target\": ID, \"operation\": NAME} expected, not a string"},
        {"operation call on an unknown object", WithProbe(R"("onClick": [{"target": "Ghost", "operation": "Hit"}])"),
         "$.objects[1].components[0].onClick[0].target", "there is no 'Ghost'"},
        {"operation no component declares", WithProbe(R"("onClick": [{"target": "w", "operation": "Hti", "argument": 1}])"),
         "$.objects[1].components[0].onClick[0].operation", "it has no 'Hti' (it declares Hit, Heal)"},
        {"operation call without an operation", WithProbe(R"("onClick": [{"target": "w"}])"),
         "$.objects[1].components[0].onClick[0].operation", "the name of an operation expected"},
        {"operation argument of the wrong kind", WithProbe(R"("onClick": [{"target": "w", "operation": "Hit", "argument": "lots"}])"),
         "$.objects[1].components[0].onClick[0].argument", "an int expected: Hit takes an int"},
        {"operation argument left out", WithProbe(R"("onClick": [{"target": "w", "operation": "Hit"}])"),
         "$.objects[1].components[0].onClick[0]", "an int expected: Hit takes an int"},
        {"argument to an operation that takes none", WithProbe(R"("onClick": [{"target": "w", "operation": "Heal", "argument": 1}])"),
         "$.objects[1].components[0].onClick[0].argument", "no argument expected: Heal takes no argument"},
        {"operation call with an unknown key", WithProbe(R"("onClick": [{"target": "w", "operation": "Heal", "arg": 1}])"),
         "$.objects[1].components[0].onClick[0].arg", "no such key"},
        {"chain of templates longer than the loader follows", WithProbe(R"("prefab": {"template": "long/0"})"),
         "$.objects[1].components[0].prefab.template", "a template that loads expected; 'long/0' does not"},
        {"type's rule over two lists", Scene(R"({"name": "A", "components": [{"type": "LoaderScale", "marks": [1, 2], "names": ["a"]}]})"),
         "$.objects[1].components[0].names", "a name for each of the 2 marks (LoaderScale.names on 'A')"},
        {"type's rule on one element", Scene(R"({"name": "A", "components": [{"type": "LoaderScale", "marks": [1, -2], "names": ["a", "b"]}]})"),
         "$.objects[1].components[0].marks[1]", "a mark of 0 or more"},
        {"type's rule on one field", Scene(R"({"name": "A", "components": [{"type": "LoaderScale", "names": ["a", "b", "c", "d", "e"]}]})"),
         "$.objects[1].components[0].names", "at most four names (LoaderScale.names on 'A')"},
        {"placed template that does not load", Scene(R"({"template": "Ghost"})"), "$.objects[1].template",
         "a template that loads expected; 'Ghost' does not"},
        {"placed template with components", Scene(R"({"template": "Crate", "components": []})"), "$.objects[1].components",
         "no components on an object that places a template"},
        {"template placed in a template", R"({"kind": "template", "objects": [{"template": "Crate"}]})", "$.objects[0].template",
         "a template placed in a scene expected"},
        {"set without a template", Scene(R"({"name": "A", "set": []})"), "$.objects[1].set", "\"set\" only on an object that places a template"},
        {"set with an unknown key", Scene(R"({"template": "Crate", "set": [{"component": "LoaderTarget", "feilds": {}}]})"),
         "$.objects[1].set[0].feilds", "no such key"},
        {"set below a path the template lacks", Scene(R"({"template": "Crate", "set": [{"object": "Lod", "component": "LoaderTarget", "fields": {}}]})"),
         "$.objects[1].set[0].object", "'Crate' has no 'Lod'"},
        {"set on a component the object lacks", Scene(R"({"template": "Crate", "set": [{"object": "Lid", "component": "LoaderProbe", "fields": {}}]})"),
         "$.objects[1].set[0].component", "'Lid' has no LoaderProbe"},
        {"set of an unknown field", Scene(R"({"template": "Crate", "set": [{"component": "LoaderTarget", "fields": {"hpp": 1}}]})"),
         "$.objects[1].set[0].fields.hpp", "it has no 'hpp'"},
        {"set of a field with the wrong type", Scene(R"({"template": "Crate", "set": [{"component": "LoaderTarget", "fields": {"hp": "lots"}}]})"),
         "$.objects[1].set[0].fields.hp", "a whole number within 32 bits expected, not a string (LoaderTarget.hp on 'Crate')"},
        {"reference below a placed template that is not there",
         Scene(R"({"id": "c", "template": "Crate"}, {"name": "B", "components": [{"type": "LoaderProbe", "holder": {"object": "c/Lod"}}]})"),
         "$.objects[2].components[0].holder.object", "'c' places a template with no 'Lod' below its root"},
        // A good template on disk, not loaded yet: a refused file must not leave it loaded.
        {"good template in a bad file", WithProbe(R"("prefab": {"template": "Keg"}, "speeed": 1)"),
         "$.objects[1].components[0].speeed", "it has no 'speeed'"},
    };
}

// The bad texts are loaded one after another into the same world, so a refusal that left something
// behind would also disturb the cases that follow.
TEST_F(DataLoaderTest, ABadFileIsRefusedWholeNamingFilePathAndWhatWasExpected) {
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        // Counted again for each case, so that one leak is reported once and not for the rest of
        // the table.
        const std::size_t objects = world.ObjectCount();
        // No such file exists. The text is handed over directly, and the name serves only to mark
        // the problems.
        const std::string file = std::string("bad/") + bad.name + ".json";
        std::vector<std::string> problems;
        const auto loaded = DataLoader::LoadText(world, bad.json, file, std::nullopt, problems);
        EXPECT_FALSE(loaded);
        // For the case "unknown tag" this is "bad/unknown tag.json: $.objects[1].tag", which a
        // problem must begin with.
        const std::string at = file + ": " + bad.path;
        // One matching problem is enough. A text may give several, as the case with both an
        // unknown parent and a misspelt field does, and their order is left open.
        EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) {
            return p.starts_with(at) && p.find(bad.message) != std::string::npos;
        })) << "expected \"" << at << "...: ..." << bad.message << "\", got:\n" << Joined(problems);
        // A problem is one line of a log, even when it quotes a key containing a line break, which
        // has to appear escaped.
        for (const std::string& p : problems) EXPECT_EQ(p.find('\n'), std::string::npos) << p;
        // Covers the objects built before the mistake was met and the templates read from disk for
        // this file alone, such as Keg in the last case.
        EXPECT_EQ(world.ObjectCount(), objects);
        // The text after << is evaluated only when the check fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(probes::awoken.empty()) << probes::awoken.front();
        // After a failure this keeps the same entries from failing each later case as well.
        probes::awoken.clear();
    }
}

TEST_F(DataLoaderTest, FieldsAndKeysLeftOutKeepTheirDefaults) {
    // Gives one plain field, an empty list and half of a struct, and leaves out the rest,
    // including the object's tag, layer, active flag and transform.
    const auto file = Load(R"({"kind": "scene", "objects": [{"name": "A", "components": [
        {"type": "LoaderProbe", "count": 1, "steps": [], "spot": {"at": [1, 2, 3]}}]}]})");
    ASSERT_TRUE(file);
    const engine::GameObject& go = *file->objects[0];
    EXPECT_TRUE(go.activeSelf());
    EXPECT_EQ(go.layer(), 0);
    EXPECT_EQ(go.tag(), "Untagged");
    EXPECT_EQ(go.transform().localPosition(), engine::Vector3::zero);
    EXPECT_EQ(go.transform().localRotation(), engine::Quaternion::identity);
    EXPECT_EQ(go.transform().localScale(), engine::Vector3::one);

    const Probe& p = ProbeOn(*file, 0);
    // A probe made directly, without the loader, supplies the expected defaults. A default changed
    // in the class therefore needs no change here, and a loader that wrote a zero over it would be
    // caught.
    const Probe fresh;
    EXPECT_EQ(p.count, 1);
    EXPECT_TRUE(p.steps.empty()) << "a list given replaces the default rather than adding to it";
    EXPECT_EQ(p.spot.at, engine::Vector3(1, 2, 3));
    EXPECT_EQ(p.spot.wait, fresh.spot.wait) << "a struct given in part keeps the rest of its defaults";
    EXPECT_TRUE(p.enabled());
    EXPECT_EQ(p.flag, fresh.flag);
    EXPECT_EQ(p.speed, fresh.speed);
    EXPECT_EQ(p.label, fresh.label);
    EXPECT_EQ(p.size, fresh.size);
    EXPECT_EQ(p.offset, fresh.offset);
    EXPECT_EQ(p.turn, fresh.turn);
    EXPECT_EQ(p.tint, fresh.tint);
    EXPECT_EQ(p.mode, fresh.mode);
    // Compared with literal values, not with the fresh probe: a list of structs left out is empty,
    // and an optional template reference left out is unset.
    EXPECT_TRUE(p.path.empty());
    EXPECT_FALSE(p.prefab);
}

// Two objects share the name Twin, so they can be reached only by id, while User has no id and is
// reached by its name, even from its own components.
TEST_F(DataLoaderTest, ObjectReferencesFindTheObjectOrComponentMeant) {
    // An index counts among the components of the wanted type, not among all of them. On t2 the
    // LoaderProbe of index 1 is the one labelled "third", although it is the fourth component, and
    // the LoaderTarget of index 1 is the one with hp 2.
    const auto file = Load(R"({"kind": "scene", "objects": [
      {"id": "t1", "name": "Twin", "components": [{"type": "LoaderProbe", "label": "first"}]},
      {"id": "t2", "name": "Twin", "components": [{"type": "LoaderTarget", "hp": 1}, {"type": "LoaderProbe", "label": "second"},
                                                 {"type": "LoaderTarget", "hp": 2}, {"type": "LoaderProbe", "label": "third"}]},
      {"name": "User", "components": [
        {"type": "LoaderProbe", "peer": {"object": "t2"}, "body": {"object": "t2"}, "holder": {"object": "t1"},
         "pivot": {"object": "User"}, "hittable": {"object": "t2", "component": "LoaderTarget", "index": 1}},
        {"type": "LoaderProbe", "peer": {"object": "t2", "component": "LoaderProbe", "index": 1},
         "body": {"object": "t2", "index": 1}, "pivot": {"object": "t1", "component": "Transform"}, "holder": {"object": "User"}}]}]})");
    ASSERT_TRUE(file);
    // User carries two probes: the first mostly names objects and lets the field's type choose the
    // component, the second mostly names component and index itself.
    const Probe& first = ProbeOn(*file, 2, 0);
    const Probe& second = ProbeOn(*file, 2, 1);
    EXPECT_EQ(first.peer->label, "second") << "an object reference takes the object's first component of the field's type";
    EXPECT_EQ(first.body->hp, 1);
    EXPECT_EQ(first.holder.Get(), file->objects[0].get()) << "an id tells apart objects of one name";
    // A field that refers to a Transform takes the object's own, which is why the address of
    // transform() is compared.
    EXPECT_EQ(first.pivot.Get(), &file->objects[2]->transform());
    ASSERT_TRUE(first.hittable);
    // The component was named as LoaderTarget while the field has the type of its base; an hp of 2
    // proves that the second target was taken.
    EXPECT_EQ(first.hittable->Health(), 2) << "a reference to an interface finds the component implementing it";
    EXPECT_EQ(second.peer->label, "third");
    EXPECT_EQ(second.body->hp, 2);
    // "Transform" may be named as the component of a reference, though it is refused as an entry
    // in a "components" list.
    EXPECT_EQ(second.pivot.Get(), &file->objects[0]->transform());
    EXPECT_EQ(second.holder.Get(), file->objects[2].get()) << "a unique name serves as well as an id";
}

// Mixes templates found only on disk with Crate, which the world already has, and refers to Crate
// twice in one component.
TEST_F(DataLoaderTest, TemplateReferencesLoadTheTemplateOnce) {
    // Taken after the fixture has added its own templates, so the difference below is what this
    // load brought in.
    const std::size_t before = world.ObjectCount();
    const auto file = Load(WithProbe(R"("prefab": {"template": "Keg"}, "body": {"template": "Crate"}, "holder": {"template": "props/Box"},
                                        "peer": {"template": "Crate", "component": "LoaderProbe"})"));
    ASSERT_TRUE(file);
    // The file stays in scope to the end of the test, and this reference into it is used again
    // after the second load.
    const Probe& p = ProbeOn(*file, 1);
    ASSERT_TRUE(p.prefab);
    EXPECT_TRUE(p.prefab->isTemplate());
    EXPECT_EQ(p.prefab->name(), "Keg") << "read from <assets>/templates/Keg.json on first use";
    EXPECT_EQ(p.holder->name(), "Box");
    EXPECT_EQ(p.body->hp, 3);
    // Two references, one to a LoaderTarget and one to a LoaderProbe, must lead to the same Crate
    // and not to a copy each.
    EXPECT_EQ(&p.peer->gameObject(), &p.body->gameObject());
    // The two objects of the scene itself are not in this count: LoadText hands them back in the
    // LoadedFile, and only the templates have joined the world.
    EXPECT_EQ(world.ObjectCount(), before + 2) << "Keg and Box joined the world as templates";

    const auto again = Load(WithProbe(R"("prefab": {"template": "Keg"})"));
    ASSERT_TRUE(again);
    // The same object as before, so the second load found Keg in the store and did not read it
    // again.
    EXPECT_EQ(ProbeOn(*again, 1).prefab.Get(), p.prefab.Get());
    EXPECT_EQ(world.ObjectCount(), before + 2);
}

// A template read for a file is loaded before the whole file is known to be good. If the file is
// then refused, that template has to leave again, or a bad file would change the world after all.
TEST_F(DataLoaderTest, ARefusedFileTakesBackTheTemplatesItLoaded) {
    // Its reference to Box is good and its reference to Keg is not, since Keg has no LoaderProbe.
    // By the time it is refused, two further templates may have been read on its behalf.
    probes::WriteText(dir.path() + "/templates/Misfit.json",
                      R"({"kind": "template", "objects": [{"name": "Misfit", "components": [
                          {"type": "LoaderProbe", "holder": {"template": "props/Box"}, "peer": {"template": "Keg", "component": "LoaderProbe"}}]}]})");
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // Three ways for a file to fail after it has reached good templates: through the reference
    // itself, through a mistake elsewhere in the scene, and through a template one level down.
    const Case cases[] = {
        {"a template without the component asked for", WithProbe(R"("prefab": {"template": "props/Box"}, "peer": {"template": "Keg", "component": "LoaderProbe"})"),
         "'Keg' has no LoaderProbe"},
        {"a placed template beside a bad field", Scene(R"({"template": "Keg"}, {"template": "props/Box"}, {"name": "B", "components": [{"type": "LoaderProbe", "speeed": 1}]})"),
         "speeed"},
        {"a template whose own reference is refused", WithProbe(R"("prefab": {"template": "Misfit"})"), "Misfit.json"},
    };
    // Both counts are taken once, before the loop, so whatever builds up over several refusals
    // shows as well.
    const std::size_t objects = world.ObjectCount();
    const std::size_t templates = world.templates().Loaded().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        EXPECT_FALSE(DataLoader::LoadText(world, c.text, "bad.json", std::nullopt, problems));
        EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) { return p.find(c.problem) != std::string::npos; }))
            << Joined(problems);
        // A template has an entry in the store and objects in the world, so both are compared. The
        // two names are looked up as well, because an equal count alone could hide one template
        // swapped for another.
        EXPECT_EQ(world.templates().Loaded().size(), templates);
        EXPECT_FALSE(world.templates().Loaded().count("Keg"));
        EXPECT_FALSE(world.templates().Loaded().count("props/Box"));
        EXPECT_EQ(world.ObjectCount(), objects);
    }
    // Lets a frame pass over the templates taken back before they are asked for again.
    world.Step(1.0f / 60.0f);
    // Called through Load, so a problem remembered from the refusals would fail here too.
    const auto file = Load(WithProbe(R"("prefab": {"template": "Keg"}, "holder": {"template": "props/Box"})"));
    ASSERT_TRUE(file) << "the templates taken back load again for a good file";
    EXPECT_EQ(ProbeOn(*file, 1).prefab->name(), "Keg");
    EXPECT_EQ(world.ObjectCount(), objects + 2);
}

// Follows one Crate with settings and one without them, placed side by side, to show that neither
// the template nor the other copy takes on what was set.
TEST_F(DataLoaderTest, APlacedTemplateIsACopyOfItsHierarchyWithTheFieldsTheSceneSets) {
    const std::size_t before = world.ObjectCount();
    // In a "set" entry, "component" alone means the root of the copy and "object" gives a path
    // below it. References use the scene's ids, with "c/Lid" meaning the object Lid below the root
    // placed as "c". That works inside the settings of "c" and from another object.
    const auto file = Load(Scene(R"({"id": "c", "template": "Crate", "name": "Crate A", "tag": "Enemy", "transform": {"position": [1, 2, 3]},
         "set": [{"component": "LoaderTarget", "fields": {"hp": 9}},
                 {"object": "Lid", "component": "LoaderTarget", "fields": {"hp": 4}},
                 {"component": "LoaderProbe", "fields": {"holder": {"object": "w"}, "body": {"object": "c/Lid"}}}]},
        {"template": "Crate"},
        {"name": "B", "components": [{"type": "LoaderProbe", "body": {"object": "c"}, "pivot": {"object": "c/Lid"}}]})"));
    ASSERT_TRUE(file);
    // Index 0 is the witness, 1 and 2 are the first crate and its lid, 3 and 4 the second pair,
    // and 5 is B. The indices below rely on this order.
    ASSERT_EQ(file->objects.size(), 6u) << "each placement copies the root and its child, in file order";
    engine::GameObject& crate = *file->objects[1];
    engine::GameObject& lid = *file->objects[2];
    EXPECT_EQ(crate.name(), "Crate A");
    EXPECT_EQ(crate.tag(), "Enemy");
    EXPECT_EQ(crate.transform().localPosition(), engine::Vector3(1, 2, 3));
    // The parent must be the copied crate. A child still hanging below the template's root would
    // have the right name and the wrong parent.
    EXPECT_EQ(lid.transform().parent(), &crate.transform());
    EXPECT_EQ(crate.GetComponent<probes::Target>()->hp, 9);
    EXPECT_EQ(lid.GetComponent<probes::Target>()->hp, 4);
    // This probe came with the template; the settings only filled in two of its references.
    const Probe& inside = *crate.GetComponent<Probe>();
    EXPECT_EQ(inside.holder.Get(), file->objects[0].get()) << "a setting's reference names an object of the scene";
    EXPECT_EQ(&inside.body->gameObject(), &lid) << "or one below a placed root, by its path";
    engine::GameObject& plain = *file->objects[3];
    EXPECT_EQ(plain.name(), "Crate") << "without a name the copy keeps the template's";
    // The first copy has been set to 9 by now, so 3 shows that the second was not made from it.
    EXPECT_EQ(plain.GetComponent<probes::Target>()->hp, 3) << "each copy starts from the template, not from another copy";
    const Probe& outside = ProbeOn(*file, 5);
    // The reference to "c" finds the target on the placed root, and its 9 shows that it is the
    // copy and not the template.
    EXPECT_EQ(outside.body->hp, 9);
    EXPECT_EQ(outside.pivot.Get(), &lid.transform());
    std::vector<std::string> problems;
    // Asked from the store itself, where the value must still be the one in the template's file.
    EXPECT_EQ(world.templates().Find("Crate", problems)->GetComponent<probes::Target>()->hp, 3) << "the template itself is unchanged";
    // Crate was in the world before, and the copies belong to the LoadedFile, so the number has
    // not moved.
    EXPECT_EQ(world.ObjectCount(), before);
}

TEST_F(DataLoaderTest, AssetsAndOperationCallsResolveAtLoad) {
    // The first call finds its object by id and the second by name, so both ways of naming a
    // target are used.
    const auto file = Load(WithProbe(R"("clip": "beep", "onClick": [{"target": "w", "operation": "Hit", "argument": 3},
                                        {"target": "Witness", "operation": "Heal"}])"));
    ASSERT_TRUE(file);
    const Probe& p = ProbeOn(*file, 1);
    ASSERT_TRUE(p.clip);
    EXPECT_EQ(p.clip.name(), "beep");
    EXPECT_EQ(p.clip->name(), "beep");
    // Compares the addresses: the field and the registry must share one clip, where an equal name
    // would also fit two separate ones.
    EXPECT_EQ(p.clip.get(), engine::AssetRegistry::Get().Find<probes::Clip>("beep").get()) << "one shared asset per name";
    EXPECT_FALSE(p.ghost) << "an optional asset left out stays empty";

    ASSERT_EQ(p.onClick.size(), 2u);
    const auto target = file->objects[0]->GetComponent<probes::Target>();
    // The target of a call is the object; the component that declares the operation is found on
    // it.
    EXPECT_EQ(p.onClick[0].target.Get(), file->objects[0].get());
    p.onClick[0].Invoke();
    // The target starts at 10, and a Hit with the argument 3 leaves 7. Heal, which takes no
    // argument, brings it back to 10.
    EXPECT_EQ(target->hp, 7);
    p.onClick[1].Invoke();
    EXPECT_EQ(target->hp, 10);

    // Emptied so that the message looked for below can come only from the next call.
    engine::Debug::Clear();
    // In a file this misspelt name is refused while loading. From code there is no such moment, so
    // the call does nothing, returns 0 and leaves a message in the log.
    EXPECT_EQ(file->objects[0]->CallOperation("Hti", 1), 0);
    EXPECT_TRUE(engine::Debug::Contains("no component of 'Witness' declares an operation 'Hti'")) << "called by a name from code";
}

// The limit protects the loader from following references without end, so it is tried just inside,
// just outside, and from the middle of a chain that is too long.
TEST_F(DataLoaderTest, AChainOfTemplatesIsFollowedToItsStatedLength) {
    std::vector<std::string> problems;
    // Uses LoadText directly, because Load treats a problem as a failure of the test.
    EXPECT_FALSE(DataLoader::LoadText(world, WithProbe(R"("prefab": {"template": "long/0"})"), "long.json", std::nullopt, problems));
    // long/0 to long/31 are the 32 allowed templates, so the refusal falls on the next one,
    // long/32. The 32 in the message is written out here, so changing MaxChain means changing this
    // text too.
    const std::string cut = "long/" + std::to_string(engine::TemplateStore::MaxChain) + ".json: $: a chain of at most 32 templates";
    EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) { return p.find(cut) != std::string::npos; })) << Joined(problems);
    // 32 links, numbered 0 to 31, reach the limit without passing it.
    EXPECT_TRUE(Load(WithProbe(R"("prefab": {"template": "short/0"})"))) << "a chain of the stated length loads";
    // From link 20 to link 39 there are 20 templates, well within the limit. It also shows that
    // the refusal above was not remembered against the links it went through.
    EXPECT_TRUE(Load(WithProbe(R"("prefab": {"template": "long/20"})"))) << "a link refused for the length above it loads alone";
}

// Three numbers are angles in degrees and four are a quaternion in the order x, y, z, w. A
// quaternion need not have unit length in the file, since the loader scales it: [0, 2, 0, 2]
// becomes the same quarter turn about y as [0, 0.7071, 0, 0.7071].
TEST_F(DataLoaderTest, EulerAnglesAndQuaternionsGiveTheSameRotation) {
    struct Case {
        const char* json;
        engine::Quaternion expected;
    } cases[] = {
        {"[0, 90, 0]", engine::Quaternion::Euler(0, 90, 0)},
        {"[0, 0.70710678, 0, 0.70710678]", engine::Quaternion::Euler(0, 90, 0)},
        {"[0, 2, 0, 2]", engine::Quaternion::Euler(0, 90, 0)},
        {"[30, -45, 10]", engine::Quaternion::Euler(30, -45, 10)},
        {"[0.0001, 0, 0, 0]", engine::Quaternion(1, 0, 0, 0)},
        // Each part fits a float; the sum of their squares does not.
        {"[3e38, 0, 0, 3e38]", engine::Quaternion::Euler(90, 0, 0)},
    };
    // The last two cases test that scaling at its ends. 0.0001 is short but not zero, so it must
    // still give a direction, and 3e38 squared is 9e76, far over what a float holds, so the length
    // has to be worked out in something wider.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The same text goes into the object's transform and into a quaternion field of the probe,
        // because a rotation in either place must be read alike.
        const std::string r = c.json;
        const auto file = Load(R"({"kind": "scene", "objects": [{"name": "A", "transform": {"rotation": )" + r +
                               R"(}, "components": [{"type": "LoaderProbe", "turn": )" + r + "}]}]}");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->objects[0]->transform().localRotation(), c.expected);
        EXPECT_EQ(ProbeOn(*file, 0).turn, c.expected);
        // Checked apart from the comparison, because later use as a rotation depends on unit
        // length.
        EXPECT_TRUE(probes::Unit(ProbeOn(*file, 0).turn));
    }
}

// Sets nearly each kind of field to something other than its default, so a value that is skipped
// in silence cannot pass by chance.
TEST_F(DataLoaderTest, EnumListAndStructFieldsLoad) {
    // The marker is found by its id three times: as the parent, inside an element of a list of
    // structs, and as the object whose transform is read back.
    const auto file = Load(R"({"kind": "scene", "objects": [
      {"id": "m", "name": "Marker", "tag": "Enemy", "layer": "Ground", "active": false,
       "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]}},
      {"name": "A", "parent": "m", "layer": 9, "components": [{"type": "LoaderProbe", "enabled": false, "flag": false, "count": -7,
        "speed": 0.25, "label": "hi", "size": [3, 4], "offset": [0, 0, 1], "tint": [1, 0.5, 0], "mode": "B",
        "steps": [1, 2, 3], "words": ["a", "b"], "grid": [[1], [], [2.5, 3]],
        "path": [{"at": [1, 0, 0], "wait": 0.5, "marker": {"object": "m"}}, {}], "spot": {"marker": null}}]}]})");
    ASSERT_TRUE(file);
    const engine::GameObject& marker = *file->objects[0];
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_EQ(marker.tag(), "Enemy");
    // The file says "Ground" and the project's settings turn the name into its number, 8. The
    // second object gives its layer as the number 9 directly.
    EXPECT_EQ(marker.layer(), 8);
    EXPECT_EQ(marker.transform().localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(marker.transform().localScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(file->objects[1]->transform().parent(), &marker.transform());
    EXPECT_EQ(file->objects[1]->layer(), 9);

    const Probe& p = ProbeOn(*file, 1);
    // "enabled" is written among the component's own fields but belongs to the component itself.
    EXPECT_FALSE(p.enabled());
    EXPECT_FALSE(p.flag);
    EXPECT_EQ(p.count, -7);
    EXPECT_EQ(p.speed, 0.25f);
    EXPECT_EQ(p.label, "hi");
    EXPECT_EQ(p.size, engine::Vector2(3, 4));
    EXPECT_EQ(p.offset, engine::Vector3(0, 0, 1));
    // Only three channels are given in the file.
    EXPECT_EQ(p.tint, engine::Color(1, 0.5f, 0, 1)) << "alpha defaults to opaque";
    EXPECT_EQ(p.mode, probes::Mode::B);
    EXPECT_EQ(p.steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.words, (std::vector<std::string>{"a", "b"}));
    // The empty list in the middle must stay as an element; dropping it would move the third row
    // up to the second.
    EXPECT_EQ(p.grid, (std::vector<std::vector<float>>{{1}, {}, {2.5f, 3}}));
    ASSERT_EQ(p.path.size(), 2u);
    EXPECT_EQ(p.path[0].at, engine::Vector3(1, 0, 0));
    EXPECT_EQ(p.path[0].wait, 0.5f);
    EXPECT_EQ(p.path[0].marker.Get(), &marker.transform());
    EXPECT_EQ(p.path[1].wait, 1.0f) << "an element given as {} holds the struct's defaults";
    // Left out in one place and given as null in the other, the reference ends up empty both
    // times, without a problem, because it is not a required one.
    EXPECT_FALSE(p.path[1].marker);
    EXPECT_FALSE(p.spot.marker);
}

// Tries five ways to load something that is not a good scene while another scene is running, and
// afterwards looks for any sign that it was touched.
TEST_F(DataLoaderTest, ARefusedSceneLoadLeavesTheRunningSceneInPlace) {
    // The fixture only lists these files. Scene 1 has a misspelt field, scene 2 holds a template,
    // and scene 3 stays unwritten so that its file is missing.
    probes::WriteText(dir.path() + "/scenes/Good.json",
                      R"({"kind": "scene", "objects": [{"name": "Keeper", "components": [{"type": "LoaderProbe"}]}]})");
    probes::WriteText(dir.path() + "/scenes/Bad.json",
                      R"({"kind": "scene", "objects": [{"name": "Newcomer", "components": [{"type": "LoaderProbe", "speeed": 1}]}]})");
    probes::WriteText(dir.path() + "/scenes/Crate.json", probes::kCrate);
    ASSERT_TRUE(world.LoadSceneNow(0));
    // One frame lets the scene wake up, so what it adds to the list of woken components is there
    // before the list is emptied below.
    world.Step(1.0f / 60.0f);
    // Kept to compare with the same question after the failed loads: the very same root objects
    // must come back, not new ones of equal names.
    const auto keeper = world.RootObjects();
    ASSERT_EQ(keeper.size(), 1u);
    // A handle turns false once its component is destroyed, so it can be asked after the failed
    // loads, when a plain pointer might no longer be valid.
    const engine::Handle<Probe> probe = keeper[0]->GetComponent<Probe>();
    const std::size_t objects = world.ObjectCount();
    // From here on, an entry in the list would mean that a component of a refused scene had woken.
    probes::awoken.clear();
    engine::Debug::Clear();

    EXPECT_FALSE(world.LoadSceneNow(1));
    // The caller gets only false; the file, the JSON path and the reason go to the log.
    EXPECT_TRUE(engine::Debug::Contains(dir.path() + "/scenes/Bad.json: $.objects[0].components[0].speeed: "));
    EXPECT_FALSE(world.LoadSceneNow(2)) << "a template is not a scene";
    EXPECT_FALSE(world.LoadSceneNow(3)) << "a missing file";
    // The same bad file again, this time by its path and not by its place in the build list.
    EXPECT_FALSE(world.LoadSceneFileNow(dir.path() + "/scenes/Bad.json"));
    // This load reports nothing to its caller, so a step is run to let the world deal with it, and
    // the checks below cover its outcome.
    world.LoadSceneAsync(1);
    world.Step(1.0f / 60.0f);

    EXPECT_TRUE(probe) << "the running scene's objects are still there";
    EXPECT_EQ(world.RootObjects(), keeper);
    EXPECT_EQ(world.ObjectCount(), objects);
    // The index must still be that of Good, or a later reload of the active scene would ask for
    // the wrong file.
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    EXPECT_TRUE(probes::awoken.empty());
}

// Every seed and every input the fuzzer ever broke the loader with, replayed against a world set up
// as the fuzzer's is.
TEST(DataLoaderFuzzTest, SeedsAndRegressionsReplayCleanly) {
    engine::Debug::SetConsole(false);
    probes::Register();
    TempDir assets;
    probes::WriteAssets(assets.path());
    // One world serves all inputs, so an input that left something behind could be noticed by a
    // later one.
    engine::World world{probes::Settings(assets.path()), &DataLoader::Shared()};
    ASSERT_TRUE(probes::AddTemplates(world));
    int replayed = 0;
    for (const char* folder : {"/fuzz/scene_loader", "/fuzz/regressions"}) {
        const std::filesystem::path dir = std::string(TEST_DATA_DIR) + folder;
        // A folder that does not exist is passed over; the count at the end makes sure that not
        // both were.
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            // Names the file in a failure, since the order in which a directory is listed is not
            // fixed.
            SCOPED_TRACE(entry.path().string());
            // An empty string means the replay found nothing wrong; otherwise the text is shown by
            // the failed comparison.
            EXPECT_EQ(probes::Replay(world, ReadAll(entry.path())), "");
            ++replayed;
        }
    }
    // With a wrong data folder the loop would run over nothing and the test would pass without
    // having tested anything.
    EXPECT_GT(replayed, 0) << "the seed corpus is missing from " << TEST_DATA_DIR;
}

} // namespace

namespace {

// Each case writes one project file, loads it over settings that already hold a scene list, and
// expects a problem and unchanged settings.
TEST(ProjectSettingsTest, ABadProjectFileIsRefusedAndTheSettingsStay) {
    TempDir dir;
    const std::string path = dir.path() + "/project.json";
    // The texts stand just outside a rule where it has an edge: the layer list runs from a to z
    // and on from A to G, which makes 33 names against a limit of 32. "Untagged" is refused at its
    // first mention because the project has that tag without listing it.
    struct Case {
        const char* name;
        const char* text;
        const char* path;      // the JSON path the problem names
        const char* expected;  // a piece of what it says was expected
    } cases[] = {
        {"not JSON", "{", "$", "valid JSON expected"},
        {"not an object", "[]", "$", "an object with \"kind\": \"project\" expected, not a list"},
        {"wrong kind", R"({"kind": "scene"})", "$.kind", "\"project\" expected"},
        {"unknown key", R"({"kind": "project", "tag": []})", "$.tag", "a project has no field 'tag'"},
        {"tag not a string", R"({"kind": "project", "tags": ["Player", 3]})", "$.tags[1]", "a string expected, not an integer"},
        {"empty tag", R"({"kind": "project", "tags": [""]})", "$.tags[0]", "a non-empty tag name expected"},
        {"tag twice", R"({"kind": "project", "tags": ["Player", "Player"]})", "$.tags[1]", "a tag not listed before expected"},
        {"Untagged again", R"({"kind": "project", "tags": ["Untagged"]})", "$.tags[0]", "a tag not listed before expected"},
        {"too many layers", R"({"kind": "project", "layers": [)" "\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\","
                            "\"l\",\"m\",\"n\",\"o\",\"p\",\"q\",\"r\",\"s\",\"t\",\"u\",\"v\",\"w\",\"x\",\"y\",\"z\",\"A\",\"B\",\"C\","
                            "\"D\",\"E\",\"F\",\"G\"]}", "$.layers", "at most 32 layer names"},
        {"scene outside the assets", R"({"kind": "project", "scenes": ["../secret.json"]})", "$.scenes[0]",
         "a scene file path inside the assets folder expected"},
        {"absolute scene path", R"({"kind": "project", "scenes": ["/etc/passwd"]})", "$.scenes[0]", "inside the assets folder"},
        // Each of these the game met only when the build index was asked for: the stage list's
        // button for it did nothing.
        {"empty build list", R"({"kind": "project", "scenes": []})", "$.scenes", "a build list of at least one scene expected"},
        {"no build list", R"({"kind": "project"})", "$.scenes", "a build list of at least one scene expected"},
        {"missing scene", R"({"kind": "project", "scenes": ["Kingdom.json", "Gone.json"]})", "$.scenes[1]",
         "a scene file expected; 'Gone.json': a readable file expected"},
        {"template in the build list", R"({"kind": "project", "scenes": ["Hero.json"]})", "$.scenes[0]",
         "a scene file expected; 'Hero.json' is a template"},
        {"folder in the build list", R"({"kind": "project", "scenes": ["Stages"]})", "$.scenes[0]", "a regular file expected, not a folder"},
    };
    // Gives the build list cases something real to point at: a good scene, a template and a
    // folder. With Kingdom.json readable, the case of the missing scene must blame the second
    // entry and not the first.
    std::ofstream(dir.path() + "/Kingdom.json") << R"({"kind": "scene", "objects": []})";
    std::ofstream(dir.path() + "/Hero.json") << R"({"kind": "template", "objects": [{"name": "Hero"}]})";
    std::filesystem::create_directory(dir.path() + "/Stages");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // before it is read, and trunc removes what is left of a longer text from the case before.
        std::ofstream(path, std::ios::trunc) << c.text;
        engine::ProjectSettings settings;
        // A value that appears in none of the cases, so that any write to the list would show.
        settings.scenes = {"scenes/Kept.json"};
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::LoadProjectSettings(path, settings, problems));
        ASSERT_FALSE(problems.empty());
        // Looks at the first problem and includes the colon after the JSON path, so the path must
        // match exactly: "$.tags" would not pass for "$.tags[1]".
        EXPECT_EQ(problems.front().rfind(path + ": " + c.path + ": ", 0), 0u) << problems.front();
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
        // Matters most for the cases in which the file is good up to its last entry, where the
        // settings could have been half filled.
        EXPECT_EQ(settings.scenes, std::vector<std::string>{"scenes/Kept.json"}) << "a refused file changes nothing";
    }
}

// Because loading also checks the files of the build list, this fails when a listed scene is
// missing from the assets folder, and not only when the project file itself is wrong.
TEST(ProjectSettingsTest, TheGamesOwnProjectFileLoads) {
    engine::ProjectSettings settings;
    std::vector<std::string> problems;
    ASSERT_TRUE(engine::LoadProjectSettings(std::string(ASSETS_DIR) + "/project.json", settings, problems))
        << (problems.empty() ? "" : problems.front());
    EXPECT_EQ(settings.tags.front(), "Untagged");
    // "Untagged" holds the first place, so an id of 1 or more says that the project lists Player
    // itself.
    EXPECT_GE(settings.TagId("Player"), 1);
    EXPECT_FALSE(settings.scenes.empty());
}

} // namespace
