#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

// Shared by the scene tests: a recording behaviour, a recording frame system and a world over a
// temporary assets folder. Named namespace (not anonymous): several test files include this and
// must agree on one Recorder type, or the registry would see two types under one name.
namespace scenetest {

// Every moment of every recorder and frame system, as "label:Moment", in the order they happened.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Moments that arrived out of the lifecycle's order ("label: Update before Start"). Kept apart
// from Log() so that a test checking a sequence also catches a stray moment it did not expect.
inline std::vector<std::string>& Violations() {
    static std::vector<std::string> violations;
    return violations;
}

// The label the next recorder is made with, so that its Awake inside AddComponent already logs it.
inline std::string& NextLabel() {
    static std::string label = "r";
    return label;
}

// The log so far, cleared, so that each step of a test checks only its own moments.
inline std::vector<std::string> TakeLog() {
    std::vector<std::string> taken;
    taken.swap(Log());
    return taken;
}

// A stop on a route: a reference inside a list of structs, for the cloner's walk.
struct Stop {
    float wait = 0.0f;
    engine::Handle<engine::Transform> marker;
    static void Reflect(engine::StructDecl& d) {
        d.Field("wait", &Stop::wait);
        d.Field("marker", &Stop::marker).Optional();
    }
};

// Logs each moment and checks it against the lifecycle on its own instance: Awake first and once,
// OnEnable/OnDisable alternating, Start once while enabled and before any Update, nothing after
// OnDestroy, contacts only while enabled, no second enter of a collider without an exit between
// and no exit without an enter. `onMoment` runs after the moment is logged, to act from inside it;
// a contact is logged as "label:OnTriggerEnter(OtherObjectName)".
class Recorder : public engine::Behaviour {
public:
    std::string label = NextLabel();
    int count = 0;
    engine::Handle<engine::GameObject> other;
    engine::Handle<Recorder> peer;
    engine::Handle<engine::Transform> anchor;
    std::vector<engine::Handle<engine::GameObject>> targets;
    std::vector<Stop> route;

    std::function<void(const std::string& moment)> onMoment;

    static void Reflect(engine::TypeDecl& d) {
        d.Field("label", &Recorder::label);
        d.Field("count", &Recorder::count);
        d.Field("other", &Recorder::other).Optional();
        d.Field("peer", &Recorder::peer).Optional();
        d.Field("anchor", &Recorder::anchor).Optional();
        d.Field("targets", &Recorder::targets);
        d.Field("route", &Recorder::route);
    }

    void Awake() override {
        Expect(!awoke_, "Awake twice");
        awoke_ = true;
        Note("Awake");
    }
    void OnEnable() override {
        Expect(awoke_, "OnEnable before Awake");
        Expect(!enabledSeen_, "OnEnable twice without OnDisable");
        enabledSeen_ = true;
        Note("OnEnable");
    }
    void Start() override {
        Expect(!started_, "Start twice");
        Expect(enabledSeen_, "Start while disabled");
        started_ = true;
        Note("Start");
    }
    void Update() override {
        Expect(started_, "Update before Start");
        Expect(enabledSeen_, "Update while disabled");
        Note("Update");
    }
    void LateUpdate() override {
        Expect(started_, "LateUpdate before Start");
        Expect(enabledSeen_, "LateUpdate while disabled");
        Note("LateUpdate");
    }
    void OnDisable() override {
        Expect(enabledSeen_, "OnDisable without OnEnable");
        enabledSeen_ = false;
        Note("OnDisable");
    }
    void OnDestroy() override {
        Expect(awoke_, "OnDestroy without Awake");
        Expect(!enabledSeen_, "OnDestroy while still enabled (no OnDisable first)");
        Note("OnDestroy");
        destroyed_ = true;
    }

    void OnTriggerEnter(engine::Collider& other) override { Touch(other, 0, true, "OnTriggerEnter"); }
    void OnTriggerExit(engine::Collider& other) override { Touch(other, 0, false, "OnTriggerExit"); }
    void OnCollisionEnter(engine::Collider& other) override { Touch(other, 1, true, "OnCollisionEnter"); }
    void OnCollisionExit(engine::Collider& other) override { Touch(other, 1, false, "OnCollisionExit"); }

    // Targets for actions.
    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }

private:
    void Expect(bool ok, const char* what) {
        if (!ok) Violations().push_back(label + ": " + what);
    }
    void Note(const std::string& moment) {
        Expect(!destroyed_, ("'" + moment + "' after OnDestroy").c_str());
        Log().push_back(label + ":" + moment);
        if (onMoment) onMoment(moment);
    }
    void Touch(const engine::Collider& other, int kind, bool enter, const std::string& moment) {
        Expect(enabledSeen_, "a contact while disabled");
        if (enter) Expect(touching_[kind].insert(other.InstanceId()).second, "a second enter without an exit");
        else Expect(touching_[kind].erase(other.InstanceId()) == 1, "an exit without an enter");
        Note(moment + "(" + other.gameObject().name() + ")");
    }
    std::set<std::uint32_t> touching_[2];  // trigger, collision: colliders entered and not yet left
    bool awoke_ = false;
    bool enabledSeen_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

// Marks where the frame systems run, so that one log shows the whole frame.
class PhaseProbe : public engine::FrameSystem {
public:
    void PhysicsStep(float /*deltaTime*/) override { Log().push_back("physics"); }
    void Draw() override { Log().push_back("draw"); }
    void SceneLoaded() override { Log().push_back("sceneLoaded"); }
};

// A world over a fresh assets folder with scenes/a.json and scenes/b.json in its build list (write
// them before loading). Fails the test if any recorder saw its moments out of order.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        engine::TypeRegistry::Get().Add<Recorder>("Recorder");
        std::filesystem::create_directories(assets.path() + "/scenes");
        std::filesystem::create_directories(assets.path() + "/templates");
        Restart();
    }
    void TearDown() override {
        CheckLifecycle();
        world.reset();  // before the recorders' hooks lose what they captured
    }

    // Fails on any moment seen out of the lifecycle's order so far, then forgets them (tables call
    // it at the end of each case, inside its trace).
    static void CheckLifecycle() {
        EXPECT_EQ(Violations(), std::vector<std::string>{});
        Violations().clear();
    }

    // A fresh world, log and clock over the same assets folder, for tables of cases in one test.
    void Restart() {
        world.reset();  // first, so that the new world does not remember this one as the previous
        engine::Debug::Clear();
        engine::Time::Reset();
        NextLabel() = "r";
        Log().clear();
        Violations().clear();
        engine::ProjectSettings s;
        s.tags = {"Untagged", "Player", "Enemy"};
        s.assetsDir = assets.path();
        s.scenes = {"scenes/a.json", "scenes/b.json"};
        world = std::make_unique<engine::World>(s, &engine::DataLoader::Shared());
    }

    // Writes `text` to `relativePath` under the assets folder.
    void Write(const std::string& relativePath, const std::string& text) const {
        std::ofstream(assets.path() + "/" + relativePath) << text;
    }

    // A new active root carrying one recorder with that label.
    Recorder& Make(const std::string& label, engine::Transform* parent = nullptr) {
        engine::GameObject& go = world->CreateGameObject(label, parent);
        return AddRecorder(go, label);
    }
    static Recorder& AddRecorder(engine::GameObject& go, const std::string& label) {
        NextLabel() = label;
        Recorder& r = *go.AddComponent<Recorder>();
        NextLabel() = "r";
        return r;
    }

    void Step() { world->Step(1.0f / 60.0f); }

    TempDir assets;
    PhaseProbe probe;  // not added unless a test adds it
    std::unique_ptr<engine::World> world;
};

} // namespace scenetest
