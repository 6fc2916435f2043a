/*
 * Times the engine's world, templates and scene loading with Google Benchmark, from a plain frame
 * step to unloading a whole scene. Each case calls Register, builds its own World from Settings
 * and fills it either with CreateGameObject or from JSON text generated here. That text names the
 * Ticker and Part types and their fields, so the registration has to come before it is read. Work
 * that is not to be measured sits ahead of the timed loop or between PauseTiming and ResumeTiming.
 * The cases that call SetComplexityN run at several sizes, so that the library can fit their times
 * against the object count.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace {

// About as little as a behaviour can do in a frame.
class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    static void Reflect(engine::TypeDecl& d) {
        d.Field("ticks", &Ticker::ticks);
    }
};

// A typical small component: a few values and references, one of them inside its own hierarchy.
class Part : public engine::Behaviour {
public:
    float speed = 3.5f;
    int value = 10;
    std::string label = "part";
    engine::Vector3 offset{0, 1, 0};
    engine::Handle<engine::Transform> myTarget;
    std::vector<engine::Handle<engine::GameObject>> myParts;
    // These strings are the keys the generated JSON uses, such as "speed" and "myParts" in
    // TwentyObjectTemplate and SceneOf. Renaming one here means changing that text as well.
    static void Reflect(engine::TypeDecl& d) {
        d.Field("speed", &Part::speed);
        d.Field("value", &Part::value);
        d.Field("label", &Part::label);
        d.Field("offset", &Part::offset);
        d.Field("myTarget", &Part::myTarget).Optional();
        d.Field("myParts", &Part::myParts);
    }
};

// Each benchmark calls this itself, because the library can run any case alone through a filter.
// It may also enter one case several times while it settles the iteration count, so the same names
// are added repeatedly within one process.
void Register() {
    engine::Debug::SetConsole(false);
    engine::TypeRegistry::Get().Add<Ticker>("Ticker");
    engine::TypeRegistry::Get().Add<Part>("Part");
}

engine::ProjectSettings Settings() {
    engine::ProjectSettings s;
    // The tags the cases below put on objects: Enemy in SceneOf, and all three in the tag lookup.
    s.tags = {"Untagged", "Enemy", "Other"};
    return s;
}

// One iteration is one Step over 10000 objects with a Ticker each, so a reported 1 ms per frame
// comes to 100 ns per behaviour.
void BM_FrameLoop10kBehaviours(benchmark::State& state) {
    Register();
    engine::World world(Settings());
    for (int i = 0; i < 10000; ++i) world.CreateGameObject("t").AddComponent<Ticker>();
    world.Step(1.0f / 60.0f);  // first frame runs the Starts
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetLabel("per frame");
}
BENCHMARK(BM_FrameLoop10kBehaviours)->Unit(benchmark::kMillisecond);

std::string TwentyObjectTemplate() {
    std::string objects;
    for (int i = 0; i < 20; ++i) {
        if (i) objects += ",";
        objects += "{\"id\": \"o" + std::to_string(i) + "\", \"name\": \"Part" + std::to_string(i) + "\"";
        // Gives each object up to three children: o1 to o3 hang under o0, o4 to o6 under o1, and
        // o19 under (19 - 1) / 3 = o6. A parent's index is lower than its child's, so it is listed
        // first.
        if (i) objects += ", \"parent\": \"o" + std::to_string((i - 1) / 3) + "\"";
        objects += ", \"transform\": {\"position\": [1, 2, 3], \"rotation\": [0, 45, 0]}";
        // Three references per object, two to the root and one to the object itself, which makes
        // 60 per template, all pointing inside it.
        objects += ", \"components\": [{\"type\": \"Part\", \"speed\": 2, \"myTarget\": {\"object\": \"o0\"}, "
                   "\"myParts\": [{\"object\": \"o0\"}, {\"object\": \"o" + std::to_string(i) + "\"}]}]}";
    }
    return "{\"kind\": \"template\", \"objects\": [" + objects + "]}";
}

void BM_InstantiateAndDestroy20ObjectTemplate(benchmark::State& state) {
    Register();
    // The loader is passed where JSON has to be read; the cases that build their objects with
    // CreateGameObject alone leave it out.
    engine::World world(Settings(), &engine::DataLoader::Shared());
    std::vector<std::string> problems;
    // Parsed once, ahead of the loop, so the timing covers making copies and not reading text.
    engine::GameObject* prefab = world.templates().AddFromText("Twenty", TwentyObjectTemplate(), problems);
    if (!prefab) {
        // The list is checked before front() is called, since calling that on an empty vector is
        // undefined.
        state.SkipWithError(problems.empty() ? "refused" : problems.front().c_str());
        return;
    }
    // As a game does it: the copy starts, updates and goes within a frame.
    for (auto _ : state) {
        engine::GameObject& copy = world.Instantiate(*prefab, engine::Vector3{1, 0, 0}, engine::Quaternion::identity);
        world.Destroy(&copy);
        world.Step(1.0f / 60.0f);
    }
    state.SetLabel("per copy, with the frame it lives in");
}
BENCHMARK(BM_InstantiateAndDestroy20ObjectTemplate)->Unit(benchmark::kMicrosecond);

// Ten objects carry the wanted tag whatever the argument, so comparing the runs with 100 and
// 100000 others shows how far the lookup depends on the size of the world.
void BM_FindGameObjectsWithTag(benchmark::State& state) {
    Register();
    engine::World world(Settings());
    for (int i = 0; i < 10; ++i) world.CreateGameObject("enemy").SetTag("Enemy");
    // Odd numbers become Other and even ones Untagged, so 100 extra objects are 50 of each.
    for (long i = 0; i < state.range(0); ++i) world.CreateGameObject(i % 2 ? "other" : "plain").SetTag(i % 2 ? "Other" : "Untagged");
    // DoNotOptimize keeps the compiler from discarding a result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(world.FindGameObjectsWithTag("Enemy"));
    state.SetLabel("10 tagged among " + std::to_string(state.range(0)) + " others");
}
BENCHMARK(BM_FindGameObjectsWithTag)->Arg(100)->Arg(100000)->Unit(benchmark::kNanosecond);

// Builds a scene of groups of four, a root and three children, each object with a Part and a
// Ticker. A count of 2000 gives 500 roots and 4000 components. Every object is tagged Enemy, which
// BM_UnloadScene relies on for its single shared tag.
std::string SceneOf(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) {
        if (i) objects += ",\n";
        objects += "{\"id\": \"o" + std::to_string(i) + "\", \"name\": \"Object" + std::to_string(i) + "\", \"tag\": \"Enemy\"";
        // Rounds down to the group's first object: o5, o6 and o7 go under o4, while o4 itself has
        // i % 4 == 0 and stays a root.
        if (i % 4) objects += ", \"parent\": \"o" + std::to_string(i - i % 4) + "\"";
        objects += ", \"transform\": {\"position\": [" + std::to_string(i) + ", 0, 2.5], \"rotation\": [0, 90, 0], \"scale\": [1, 1, 1]}";
        objects += ", \"components\": [{\"type\": \"Part\", \"speed\": 1.5, \"label\": \"p\", \"myTarget\": {\"object\": \"o" +
                   std::to_string(i - i % 4) + "\"}, \"myParts\": [{\"object\": \"o" + std::to_string(i) + "\"}]}, {\"type\": \"Ticker\"}]}";
    }
    return "{\"kind\": \"scene\", \"objects\": [\n" + objects + "\n]}";
}

// Times LoadFile and AddToScene together. The text arrives ready made and is written to disk once,
// so neither generating nor writing it counts.
void LoadSceneFile(benchmark::State& state, const std::string& text) {
    Register();
    const auto path = std::filesystem::temp_directory_path() / "crown-bench-scene.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the first load opens the file.
    std::ofstream(path) << text;
    engine::World world(Settings(), &engine::DataLoader::Shared());
    for (auto _ : state) {
        std::vector<std::string> problems;
        auto file = engine::DataLoader::LoadFile(world, path.string(), engine::FileKind::Scene, problems);
        if (!file) {
            state.SkipWithError(problems.empty() ? "refused" : problems.front().c_str());
            // Leaves the loop instead of returning, so that the temporary file is still removed
            // below.
            break;
        }
        world.AddToScene(std::move(file->objects));
        state.PauseTiming();
        // Clears out what was just loaded, with the clock stopped, so objects do not pile up from
        // one iteration to the next.
        for (engine::GameObject* root : world.RootObjects()) world.Destroy(root);
        world.RunDestruction();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    state.SetLabel("read, check, build and Awake");
}

void BM_LoadSceneFile2000Objects(benchmark::State& state) { LoadSceneFile(state, SceneOf(2000)); }
BENCHMARK(BM_LoadSceneFile2000Objects)->Unit(benchmark::kMillisecond);

// Every object shares "Untagged", the tag most objects of a game carry: the cost must grow with
// the count, not its square (about twice the time for twice the objects).
void BM_DestroyUntaggedObjects(benchmark::State& state) {
    Register();
    engine::World world(Settings());
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration destroyed everything, so the world is filled again here, off the
        // clock.
        for (long i = 0; i < state.range(0); ++i) world.CreateGameObject("plain");
        state.ResumeTiming();
        for (engine::GameObject* root : world.RootObjects()) world.Destroy(root);
        world.RunDestruction();
    }
    // Gives the size for the Complexity(oN) fit; a large RMS in that report means the times do not
    // follow a straight line.
    state.SetComplexityN(state.range(0));
    state.SetLabel("destroy all, end of frame");
}
BENCHMARK(BM_DestroyUntaggedObjects)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Children of one parent destroyed one by one, first to last, as a spawner's pool empties; the
// parent stays. The cost must grow with the count, not its square.
void BM_DestroyChildrenOfOneParent(benchmark::State& state) {
    Register();
    engine::World world(Settings());
    engine::GameObject& parent = world.CreateGameObject("parent");
    for (auto _ : state) {
        state.PauseTiming();
        for (long i = 0; i < state.range(0); ++i) world.CreateGameObject("child", &parent.transform());
        // A copy, since destroying children changes the parent's own list; it is taken while the
        // clock is stopped.
        std::vector<engine::Transform*> children = parent.transform().children();
        state.ResumeTiming();
        for (engine::Transform* child : children) world.Destroy(&child->gameObject());
        world.RunDestruction();
    }
    state.SetComplexityN(state.range(0));
    state.SetLabel("destroy every child, end of frame");
}
BENCHMARK(BM_DestroyChildrenOfOneParent)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Every child of one parent moved under another, first to last.
void BM_ReparentChildrenOfOneParent(benchmark::State& state) {
    Register();
    engine::World world(Settings());
    engine::Transform* from = &world.CreateGameObject("from").transform();
    engine::Transform* to = &world.CreateGameObject("to").transform();
    for (long i = 0; i < state.range(0); ++i) world.CreateGameObject("child", from);
    for (auto _ : state) {
        // SetParent takes each child out of from's list, so looping over that list directly would
        // change it underfoot. Unlike the copy in BM_DestroyChildrenOfOneParent, this one is
        // timed.
        const std::vector<engine::Transform*> children = from->children();
        for (engine::Transform* child : children) child->SetParent(to);
        benchmark::DoNotOptimize(to->childCount());
        // The children now sit under the other parent, so swapping the pointers lets the next
        // iteration move them back. Every iteration moves the same number with no refilling.
        std::swap(from, to);
    }
    state.SetComplexityN(state.range(0));
    state.SetLabel("move every child, one SetParent each");
}
BENCHMARK(BM_ReparentChildrenOfOneParent)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A scene load replacing a big scene whose objects share one tag; the new scene is empty, so
// the time is the unload's (about twice the time for twice the objects).
void BM_UnloadScene(benchmark::State& state) {
    Register();
    const auto folder = std::filesystem::temp_directory_path() / "crown-bench-unload";
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes/Big.json") << SceneOf(static_cast<int>(state.range(0)));
    std::ofstream(folder / "scenes/Empty.json") << R"({"kind": "scene", "objects": []})";
    engine::ProjectSettings settings = Settings();
    settings.assetsDir = folder.string();
    // LoadSceneNow takes positions in this list: 0 is the big scene and 1 the empty one. The paths
    // are relative to assetsDir.
    settings.scenes = {"scenes/Big.json", "scenes/Empty.json"};
    engine::World world(settings, &engine::DataLoader::Shared());
    for (auto _ : state) {
        state.PauseTiming();
        // Loading the big scene is set-up and runs with the clock stopped; only the switch to the
        // empty scene is timed.
        if (!world.LoadSceneNow(0)) {
            state.SkipWithError("the big scene was refused");
            break;
        }
        world.Step(1.0f / 60.0f);  // as in a game, the scene has run
        state.ResumeTiming();
        world.LoadSceneNow(1);
    }
    std::filesystem::remove_all(folder);
    state.SetComplexityN(state.range(0));
    state.SetLabel("objects of one tag, unloaded by a scene load");
}
BENCHMARK(BM_UnloadScene)->Arg(700)->Arg(1400)->Arg(2800)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
