/*
 * Checks the world as a whole: when behaviours wake, start, update and go, how objects are copied,
 * searched and destroyed, and how one scene replaces another. Many tests let recorders write their
 * moments to a shared log, step the world frame by frame and compare the log after a step. To act
 * in the middle of a frame, a test hooks a recorder's onMoment and picks the frame by its count,
 * which the fixture resets along with the world. Taking the log empties it, so a forgotten TakeLog
 * carries old moments into the next comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/TemplateStore.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Time;
using engine::Vector3;
using Lines = std::vector<std::string>;
using scenetest::Recorder;
using scenetest::TakeLog;

class WorldTest : public scenetest::SceneTest {
protected:
    // Throws when the template is refused, so callers can use the returned reference without a
    // check; GoogleTest turns the exception into a failure that carries the first problem.
    GameObject& Template(const std::string& name) {
        std::vector<std::string> problems;
        GameObject* root = world->templates().Find(name, problems);
        if (!root) throw std::runtime_error("template " + name + " refused: " + (problems.empty() ? "" : problems.front()));
        return *root;
    }
    // Loads without waiting for a frame. The last debug line goes into the failure message, and
    // the result is returned so that a caller can stop with ASSERT_TRUE before touching objects
    // that were not loaded.
    bool LoadNow(int buildIndex) {
        const bool loaded = world->LoadSceneNow(buildIndex);
        EXPECT_TRUE(loaded) << (engine::Debug::Lines().empty() ? "" : engine::Debug::Lines().back().text);
        return loaded;
    }
    // Names of the objects the handles point at, "<gone>" for those that test false.
    static Lines Names(const std::vector<Handle<GameObject>>& objects) {
        Lines names;
        for (const auto& h : objects) names.push_back(h ? h->name() : "<gone>");
        return names;
    }
    static int LinesContaining(const std::string& text) {
        return static_cast<int>(std::count_if(engine::Debug::Lines().begin(), engine::Debug::Lines().end(),
                                              [&](const engine::Debug::Line& l) { return l.text.find(text) != std::string::npos; }));
    }
};


TEST_F(WorldTest, AFrameRunsStartsPhysicsUpdatesLateUpdatesDestructionThenDrawing) {
    world->AddSystem(&probe);
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    const Handle<GameObject> aObject(&a.gameObject());
    EXPECT_EQ(TakeLog(), (Lines{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"})) << "Awake runs inside creation";
    // Order matters here: in frame 2 a has already updated when b's Update destroys it, so a's
    // LateUpdate in the same frame can come only from the object still being alive.
    b.onMoment = [&](const std::string& moment) {
        if (moment == "Update" && Time::frameCount() == 2) world->Destroy(aObject.object());
    };

    Step();
    EXPECT_EQ(TakeLog(), (Lines{"a:Start", "b:Start", "physics", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "draw"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"physics", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable",
                                "a:OnDestroy", "draw"}))
        << "destroyed during Update: still late-updates, goes at the end of the frame, before drawing";
    EXPECT_FALSE(aObject);
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"physics", "b:Update", "b:LateUpdate", "draw"}));
    world->RemoveSystem(&probe);
}

TEST_F(WorldTest, ASceneWakesEveryActiveObjectBeforeAnyStartAndDefersTheInactiveOnes) {
    Write("scenes/a.json", R"({"kind": "scene", "objects": [
      {"id": "p", "name": "P", "components": [{"type": "Recorder", "label": "p"}]},
      {"id": "off", "name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]},
      {"id": "c", "name": "C", "parent": "p", "components": [
        {"type": "Recorder", "label": "c"}, {"type": "Recorder", "label": "quiet", "enabled": false}]},
      {"id": "under", "name": "Under", "parent": "off", "components": [{"type": "Recorder", "label": "under"}]}
    ]})");
    ASSERT_TRUE(LoadNow(0));
    EXPECT_EQ(TakeLog(), (Lines{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "quiet:Awake"}))
        << "a disabled behaviour still wakes; an inactive object and its children wait";

    Step();
    EXPECT_EQ(TakeLog(), (Lines{"p:Start", "c:Start", "p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"}));

    // Off is the second root since C hangs under P; GetChild(0) below is C, and its second
    // recorder is quiet.
    GameObject& off = *world->RootObjects()[1];
    ASSERT_EQ(off.name(), "Off");
    off.SetActive(true);
    world->RootObjects()[0]->transform().GetChild(0).gameObject().GetComponents<Recorder>()[1]->SetEnabled(true);
    EXPECT_EQ(TakeLog(), (Lines{"off:Awake", "off:OnEnable", "under:Awake", "under:OnEnable", "quiet:OnEnable"}));
    Step();
    // Starts follow activation: Off with its child first, then quiet. Updates follow the order in
    // the file instead, which puts quiet, on C, ahead of under.
    EXPECT_EQ(TakeLog(), (Lines{"off:Start", "under:Start", "quiet:Start", "p:Update", "off:Update", "c:Update",
                                "quiet:Update", "under:Update", "p:LateUpdate", "off:LateUpdate", "c:LateUpdate",
                                "quiet:LateUpdate", "under:LateUpdate"}))
        << "Starts in the order they became due; updates in scene order whatever the activation order";
}

// Activation walks a hierarchy with buffers it keeps from call to call; an OnEnable that
// activates another hierarchy walks that one inside the first.
TEST_F(WorldTest, AnOnEnableThatActivatesAnotherHierarchyWakesItInsideTheFirst) {
    Recorder& a = Make("a");
    Make("a1", &a.transform());
    Make("a2", &a.transform());
    Recorder& b = Make("b");
    Make("b1", &b.transform());
    // Switching off after creation means these recorders have already woken, so the log below
    // holds OnEnable without Awake; the OnDisable lines are dropped by TakeLog.
    a.gameObject().SetActive(false);
    b.gameObject().SetActive(false);
    TakeLog();
    a.onMoment = [&](const std::string& m) {
        if (m == "OnEnable") b.gameObject().SetActive(true);
    };
    a.gameObject().SetActive(true);
    // b's whole hierarchy runs inside a's OnEnable, before a1 and a2 get their turn. If the inner
    // walk overwrote the buffers of the outer one, a1 and a2 could be lost or met twice.
    EXPECT_EQ(TakeLog(), (Lines{"a:OnEnable", "b:OnEnable", "b1:OnEnable", "a1:OnEnable", "a2:OnEnable"}));
    for (Recorder* r : {&a, &b})
        for (const auto& under : r->gameObject().GetComponentsInChildren<Recorder>()) EXPECT_TRUE(under->isActiveAndEnabled()) << under->label;
}

TEST_F(WorldTest, AChildListedBeforeItsParentWakesWithTheScene) {
    Write("scenes/a.json", R"({"kind": "scene", "objects": [
      {"id": "c", "name": "C", "parent": "p", "components": [{"type": "Recorder", "label": "c"}]},
      {"id": "p", "name": "P", "components": [{"type": "Recorder", "label": "p"}]}
    ]})");
    ASSERT_TRUE(LoadNow(0));
    // P is the sole root although C comes first in the file: the reference to a parent further
    // down has been resolved by the time the load returns.
    const GameObject& parent = *world->RootObjects().at(0);
    ASSERT_EQ(parent.transform().childCount(), 1u);
    EXPECT_TRUE(parent.transform().GetChild(0).gameObject().activeInHierarchy());
    Step();
    const Lines log = TakeLog();
    // An exact count catches both failures: a child never enlisted for updates gives 0, one
    // enlisted twice gives 2.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:Update"), 1) << ::testing::PrintToString(log);
}

TEST_F(WorldTest, StartRunsOnceJustBeforeTheFirstUpdate) {
    struct Case {
        const char* name;
        std::function<void(Recorder& a)> setUp;  // before frame 1
        std::vector<Lines> logs;                 // of the set-up, then of each frame
    };
    // Frame 1 is the first Step after Restart. A behaviour that becomes due before or during the
    // start phase starts in that frame; one that becomes due later, in Update or LateUpdate, waits
    // for the next frame's start phase.
    const std::vector<Case> cases = {
        {"added during Update: wakes at once, starts next frame, no Update this frame",
         [&](Recorder& a) {
             a.onMoment = [&](const std::string& m) {
                 if (m == "Update" && Time::frameCount() == 1) AddRecorder(world->CreateGameObject("n"), "n");
             };
         },
         {{},
          {"a:Start", "a:Update", "n:Awake", "n:OnEnable", "a:LateUpdate"},
          {"n:Start", "a:Update", "n:Update", "a:LateUpdate", "n:LateUpdate"}}},
        {"cloned during Update: wakes inside Instantiate, starts next frame, no Update this frame",
         [&](Recorder& a) {
             // Template("Clone") loads on first use in the middle of Update; building the template
             // logs nothing, since just the copy wakes.
             a.onMoment = [&](const std::string& m) {
                 if (m == "Update" && Time::frameCount() == 1) world->Instantiate(Template("Clone"));
             };
         },
         {{},
          {"a:Start", "a:Update", "clone:Awake", "clone:OnEnable", "a:LateUpdate"},
          {"clone:Start", "a:Update", "clone:Update", "a:LateUpdate", "clone:LateUpdate"}}},
        {"made during Start: starts in the same start phase and updates that frame",
         [&](Recorder& a) {
             a.onMoment = [&](const std::string& m) {
                 if (m == "Start") AddRecorder(world->CreateGameObject("n"), "n");
             };
         },
         {{}, {"a:Start", "n:Awake", "n:OnEnable", "n:Start", "a:Update", "n:Update", "a:LateUpdate", "n:LateUpdate"}}},
        {"disabled before its first frame: no Start until enabled again",
         [&](Recorder& a) {
             // d wakes and is enabled in creation, then disabled before a start phase has seen it;
             // enabling it in frame 1's LateUpdate logs OnEnable at once and leaves Start to frame
             // 2.
             Recorder& d = Make("d");
             d.SetEnabled(false);
             a.onMoment = [&d](const std::string& m) {
                 if (m == "LateUpdate" && Time::frameCount() == 1) d.SetEnabled(true);
             };
         },
         {{"d:Awake", "d:OnEnable", "d:OnDisable"},
          {"a:Start", "a:Update", "a:LateUpdate", "d:OnEnable"},
          {"d:Start", "a:Update", "d:Update", "a:LateUpdate", "d:LateUpdate"}}},
        {"switched off and on after starting: no second Awake or Start",
         [&](Recorder& a) {
             Recorder& d = Make("d");
             a.onMoment = [&d](const std::string& m) {
                 if (m != "LateUpdate" || Time::frameCount() != 1) return;
                 // d comes after a, so both round trips finish before d's own LateUpdate is due,
                 // and it still gets that call in the same frame. The first trip goes through the
                 // component, the second through its object; each gives one OnDisable and one
                 // OnEnable.
                 d.SetEnabled(false);
                 d.SetEnabled(true);
                 d.gameObject().SetActive(false);
                 d.gameObject().SetActive(true);
             };
         },
         {{"d:Awake", "d:OnEnable"},
          {"a:Start", "d:Start", "a:Update", "d:Update", "a:LateUpdate", "d:OnDisable", "d:OnEnable", "d:OnDisable",
           "d:OnEnable", "d:LateUpdate"},
          {"a:Update", "d:Update", "a:LateUpdate", "d:LateUpdate"}}},
        {"made on an inactive object: nothing until it is activated",
         [&](Recorder& a) {
             GameObject& sleeper = world->CreateGameObject("s");
             // The object is switched off before the recorder is added; the other way round, Awake
             // would already run inside AddComponent.
             sleeper.SetActive(false);
             AddRecorder(sleeper, "s");
             a.onMoment = [&sleeper](const std::string& m) {
                 if (m == "Update" && Time::frameCount() == 2) sleeper.SetActive(true);
             };
         },
         {{},
          {"a:Start", "a:Update", "a:LateUpdate"},
          {"a:Update", "s:Awake", "s:OnEnable", "a:LateUpdate"},
          {"s:Start", "a:Update", "s:Update", "a:LateUpdate", "s:LateUpdate"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the clock as well as the world, so that the frameCount checks in the cases count
        // from this case's first step.
        Restart();
        Write("templates/Clone.json", R"({"kind": "template", "objects": [
          {"name": "Clone", "components": [{"type": "Recorder", "label": "clone"}]}]})");
        Recorder& a = Make("a");
        // Drops a's own Awake and OnEnable, so logs[0] lists just what the set-up causes.
        TakeLog();
        c.setUp(a);
        EXPECT_EQ(TakeLog(), c.logs[0]) << "set-up";
        for (std::size_t frame = 1; frame < c.logs.size(); ++frame) {
            Step();
            EXPECT_EQ(TakeLog(), c.logs[frame]) << "frame " << frame;
        }
        // Restart clears the violations, so without this check those of a case other than the last
        // would vanish unseen.
        CheckLifecycle();
    }
}

TEST_F(WorldTest, UpdateOrderStaysCreationOrderAcrossDestruction) {
    Make("a");
    Recorder& b = Make("b");
    Make("c");
    world->Destroy(&b.gameObject());
    Step();
    // d is made after b has left a gap between a and c. It must go to the end and not take b's old
    // place, or it would update before c.
    Make("d");
    TakeLog();
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"d:Start", "a:Update", "c:Update", "d:Update", "a:LateUpdate", "c:LateUpdate", "d:LateUpdate"}));
}

TEST_F(WorldTest, RootObjectsKeepCreationOrderAfterADestroy) {
    for (const char* name : {"a", "b", "c", "d"}) world->CreateGameObject(name);
    // Removing the first root is the telling case: filling its place with the last one would give
    // d, b, c.
    world->Destroy(world->RootObjects()[0]);
    Step();
    Lines names;
    for (const GameObject* go : world->RootObjects()) names.push_back(go->name());
    EXPECT_EQ(names, (Lines{"b", "c", "d"}));
}

TEST_F(WorldTest, AThrowingBehaviourIsDisabledAndReportedOnce) {
    Recorder& bad = Make("bad");
    Make("good");
    bad.onMoment = [](const std::string& m) {
        // The hook runs after the moment is logged, so the failing call itself still counts as one
        // bad:Update.
        if (m == "Update") throw std::runtime_error("boom");
    };
    TakeLog();
    // Frame 1 throws and disables the behaviour; frames 2 and 3 show that it is neither called nor
    // reported again while good keeps updating.
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_FALSE(bad.enabled());
    EXPECT_FALSE(bad.isActiveAndEnabled());
    EXPECT_EQ(LinesContaining("threw"), 1);
    const Lines log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "bad:Update"), 1) << ::testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "bad:OnDisable"), 1) << ::testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "good:Update"), 3) << "the loop goes on";
}


TEST_F(WorldTest, InstantiateCopiesAHierarchyAndRepointsReferencesIntoIt) {
    Write("templates/Flag.json", R"({"kind": "template", "objects": [{"name": "Flag"}]})");
    // References come in three kinds: to the copied root, to a child within it, and to another
    // template. They appear as plain fields, in a list and inside a list of structs, so the
    // copying code has to reach into nested values. The root also names member before the file has
    // listed it.
    Write("templates/Squad.json", R"({"kind": "template", "objects": [
      {"id": "root", "name": "Squad", "tag": "Enemy", "layer": 3,
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Recorder", "label": "lead", "count": 7,
         "other": {"object": "member"}, "peer": {"object": "member", "component": "Recorder"},
         "anchor": {"object": "root"}, "targets": [{"object": "root"}, {"object": "member"}, {"template": "Flag"}],
         "route": [{"wait": 2, "marker": {"object": "member"}}, {"marker": {"template": "Flag"}}]}]},
      {"id": "member", "name": "Member", "parent": "root", "transform": {"position": [0, 0, 1]},
       "components": [{"type": "Recorder", "label": "member", "other": {"template": "Flag"},
         "peer": {"object": "root", "component": "Recorder"}}]},
      {"id": "reserve", "name": "Reserve", "parent": "root", "active": false,
       "components": [{"type": "Recorder", "label": "reserve", "enabled": false}]}
    ]})");
    GameObject& squad = Template("Squad");
    GameObject& flag = Template("Flag");
    TakeLog();

    GameObject& copy = world->Instantiate(squad);
    // The log already says lead and member, not the fixture's default label r, so the fields are
    // copied before Awake runs.
    EXPECT_EQ(TakeLog(), (Lines{"lead:Awake", "lead:OnEnable", "member:Awake", "member:OnEnable"}))
        << "the copy wakes inside Instantiate; its inactive part waits";

    EXPECT_NE(&copy, &squad);
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(squad.isTemplate());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.name(), "Squad");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_EQ(copy.transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy.transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_LT(engine::Quaternion::Angle(copy.transform().localRotation(), squad.transform().localRotation()), 0.01f);
    ASSERT_EQ(copy.transform().childCount(), 2u);
    GameObject& member = copy.transform().GetChild(0).gameObject();
    GameObject& reserve = copy.transform().GetChild(1).gameObject();
    EXPECT_EQ(member.name(), "Member");
    EXPECT_EQ(member.transform().localPosition(), (Vector3{0, 0, 1}));
    EXPECT_EQ(reserve.name(), "Reserve");
    EXPECT_FALSE(reserve.activeSelf());
    EXPECT_FALSE(reserve.GetComponent<Recorder>()->enabled());

    const Recorder& lead = *copy.GetComponent<Recorder>();
    const Handle<Recorder> memberRecorder = member.GetComponent<Recorder>();
    EXPECT_EQ(lead.label, "lead");
    EXPECT_EQ(lead.count, 7);
    EXPECT_EQ(lead.other.Get(), &member) << "inside the copy: re-pointed";
    EXPECT_EQ(lead.peer, memberRecorder);
    EXPECT_EQ(lead.anchor.Get(), &copy.transform());
    ASSERT_EQ(lead.targets.size(), 3u);
    EXPECT_EQ(lead.targets[0].Get(), &copy);
    EXPECT_EQ(lead.targets[1].Get(), &member);
    EXPECT_EQ(lead.targets[2].Get(), &flag) << "outside the copy: kept";
    ASSERT_EQ(lead.route.size(), 2u);
    EXPECT_EQ(lead.route[0].wait, 2.0f);
    EXPECT_EQ(lead.route[0].marker.Get(), &member.transform());
    EXPECT_EQ(lead.route[1].marker.Get(), &flag.transform());
    EXPECT_EQ(memberRecorder->other.Get(), &flag);
    EXPECT_EQ(memberRecorder->peer, copy.GetComponent<Recorder>());

    const Recorder& original = *squad.GetComponent<Recorder>();
    // Re-pointing must write to the copy alone; if it wrote through the source, the template's
    // reference would now lead into this copy and spoil the next one.
    EXPECT_EQ(original.other.Get(), &squad.transform().GetChild(0).gameObject()) << "the template is left as it was";
    EXPECT_FALSE(original.isActiveAndEnabled());

    Step();
    EXPECT_EQ(TakeLog(), (Lines{"lead:Start", "member:Start", "lead:Update", "member:Update", "lead:LateUpdate",
                                "member:LateUpdate"}))
        << "templates never run";
}

TEST_F(WorldTest, InstantiateOfASceneObjectKeepsOutsideReferencesAndPlacesTheCopy) {
    Recorder& outside = Make("outside");
    Recorder& source = Make("source");
    source.transform().SetLocalPosition({5, 0, 0});
    Recorder& child = Make("child", &source.transform());
    child.SetEnabled(false);
    // One reference out of the hierarchy, one down to the child and one back up: the first must
    // stay, the other two must land in the copy.
    source.other = Handle<GameObject>(&outside.gameObject());
    source.peer = Handle<Recorder>(&child);
    child.peer = Handle<Recorder>(&source);
    GameObject& holder = world->CreateGameObject("holder");
    // The holder is moved and turned to show that the position given to Instantiate is in world
    // space: read as local, (1, 2, 3) would end at (3, 12, -1).
    holder.transform().SetLocalPosition({0, 10, 0});
    holder.transform().SetLocalEulerAngles({0, 90, 0});
    TakeLog();

    const Vector3 at{1, 2, 3};
    const engine::Quaternion facing = engine::Quaternion::Euler(0, 180, 0);
    GameObject& copy = world->Instantiate(source.gameObject(), at, facing, &holder.transform());
    EXPECT_EQ(TakeLog(), (Lines{"source:Awake", "source:OnEnable", "child:Awake"})) << "enabled is copied too";

    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    EXPECT_LT(Vector3::Distance(copy.transform().position(), at), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(copy.transform().rotation(), facing), 0.01f);
    const Recorder& copied = *copy.GetComponent<Recorder>();
    ASSERT_EQ(copy.transform().childCount(), 1u);
    const Handle<Recorder> copiedChild = copy.transform().GetChild(0).gameObject().GetComponent<Recorder>();
    EXPECT_EQ(copied.other.Get(), &outside.gameObject());
    EXPECT_EQ(copied.peer, copiedChild);
    EXPECT_EQ(copiedChild->peer.Get(), &copied);
    EXPECT_EQ(source.peer.Get(), &child) << "the original is left as it was";

    // By a component handle: the copy's counterpart comes back, the copy made from its own object.
    const Handle<Recorder> second = engine::Instantiate(Handle<Recorder>(&child), at, facing);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->label, "child");
    EXPECT_NE(second.Get(), &child);
    // Copying starts at the component's own object, so source is neither copied nor kept as
    // parent; the new child is a root.
    EXPECT_EQ(second->transform().parent(), nullptr);
    EXPECT_EQ(second->peer.Get(), &source) << "its own object's parent was not copied: kept";
    EXPECT_EQ(source.transform().position(), (Vector3{5, 0, 0}));
}


TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrameWithTheChildren) {
    Recorder& p = Make("p");
    Recorder& c = Make("c", &p.transform());
    GameObject& sleeper = world->CreateGameObject("g", &c.transform());
    // Switched off before it gets its recorder, g never wakes, which is why it has no OnDestroy
    // line further down.
    sleeper.SetActive(false);
    AddRecorder(sleeper, "g");
    Make("bystander");
    Step();
    TakeLog();
    // Handles to the objects, their recorders and one transform, taken in advance, so that after
    // the frame each of these kinds can be shown to test false.
    const std::vector<Handle<engine::Object>> gone = {&p.gameObject(), &p, &p.transform(), &c.gameObject(), &c,
                                                      &sleeper, sleeper.GetComponent<Recorder>().Get()};
    const std::size_t objectsBefore = world->ObjectCount();

    world->Destroy(&p.gameObject());
    // The second request for the same object must add nothing: the log below has one OnDestroy for
    // p.
    world->Destroy(&p.gameObject());
    EXPECT_TRUE(p.gameObject().IsDestroyPending());
    p.count = 5;
    EXPECT_EQ(p.count, 5) << "still works until the end of the frame";
    for (const auto& h : gone) EXPECT_TRUE(h);
    // p, c and bystander make three: the two waiting to go are still found, and g is inactive.
    EXPECT_EQ(world->FindGameObjectsWithTag("Untagged").size(), 3u);

    Step();
    EXPECT_EQ(TakeLog(), (Lines{"p:Update", "c:Update", "bystander:Update", "p:LateUpdate", "c:LateUpdate",
                                "bystander:LateUpdate", "p:OnDisable", "p:OnDestroy", "c:OnDisable", "c:OnDestroy"}))
        << "once each; a child that never woke gets no OnDestroy";
    for (const auto& h : gone) {
        EXPECT_FALSE(h);
        EXPECT_TRUE(h == nullptr);
    }
    // Three objects go, p, c and g; their components are not part of the count.
    EXPECT_EQ(world->ObjectCount(), objectsBefore - 3);
    EXPECT_EQ(world->RootObjects().size(), 1u);

    // Eight new objects outnumber the three that went, so storage freed by those is likely to be
    // taken again.
    for (int i = 0; i < 8; ++i) world->CreateGameObject("reuser").AddComponent<Recorder>();
    for (const auto& h : gone) EXPECT_FALSE(h) << "a slot used again must not revive an old handle";
}

TEST_F(WorldTest, DestroyingAComponentRemovesOnlyThatComponent) {
    GameObject& go = world->CreateGameObject("go");
    const Handle<Recorder> x = &AddRecorder(go, "x");
    const Handle<Recorder> y = &AddRecorder(go, "y");
    Step();
    TakeLog();
    world->Destroy(x.Get());
    // x is destroyed between frames yet still runs this whole frame; it goes in the destruction
    // pass at its end.
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"x:Update", "y:Update", "x:LateUpdate", "y:LateUpdate", "x:OnDisable", "x:OnDestroy"}));
    EXPECT_FALSE(x);
    EXPECT_TRUE(y);
    EXPECT_EQ(go.componentCount(), 2u);
    EXPECT_EQ(go.GetComponent<Recorder>(), y);
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"y:Update", "y:LateUpdate"}));

    world->Destroy(&go.transform());
    Step();
    EXPECT_TRUE(engine::Debug::Contains("a transform goes only with its object"));
    EXPECT_TRUE(y) << "destroying a transform is refused";
}

TEST_F(WorldTest, NothingReachesABehaviourAfterItsOnDestroy) {
    struct Case {
        const char* name;
        bool wholeObject;  // else the component alone
        std::function<void(Recorder&)> inOnDestroy;
    };
    const std::vector<Case> cases = {
        {"disables itself, object destroyed", true, [](Recorder& r) { r.SetEnabled(false); }},
        {"disables itself, component destroyed", false, [](Recorder& r) { r.SetEnabled(false); }},
        {"deactivates its object, object destroyed", true, [](Recorder& r) { r.gameObject().SetActive(false); }},
        {"toggles its object, component destroyed", false,
         [](Recorder& r) {
             r.gameObject().SetActive(false);
             r.gameObject().SetActive(true);
         }},
        {"destroys its own object, component destroyed", false, [](Recorder& r) { r.gameObject().world().Destroy(&r.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Recorder& r = Make("r");
        Make("sibling", &r.transform());
        r.onMoment = [&](const std::string& m) {
            if (m == "OnDestroy") c.inOnDestroy(r);
        };
        Step();
        world->Destroy(c.wholeObject ? static_cast<engine::Object*>(&r.gameObject()) : &r);
        Step();
        // A further frame, in case a call made in OnDestroy takes effect only later, such as
        // destroying the object in the last case.
        Step();
        const Lines log = TakeLog();
        const auto destroyed = std::find(log.begin(), log.end(), "r:OnDestroy");
        ASSERT_NE(destroyed, log.end());
        // rfind with position 0 tests for the prefix r:, so sibling's lines pass. The scan is
        // needed beside CheckLifecycle: a recorder marks itself destroyed after its OnDestroy hook
        // returns, so a moment raised inside the hook, such as a second OnEnable, is not counted
        // as a violation.
        for (auto it = destroyed + 1; it != log.end(); ++it) EXPECT_NE(it->rfind("r:", 0), 0u) << *it << " after OnDestroy";
        CheckLifecycle();
    }
}

TEST_F(WorldTest, DestroyFromOnDestroyGoesInTheSamePass) {
    Recorder& first = Make("first");
    const Handle<Recorder> second = &Make("second");
    first.onMoment = [&](const std::string& m) {
        if (m == "OnDestroy") world->Destroy(second.object());
    };
    Step();
    TakeLog();
    world->Destroy(&first.gameObject());
    // A single call without a frame: second is destroyed while this pass is already running and
    // has to be picked up by it, not left for the next.
    world->RunDestruction();
    EXPECT_EQ(TakeLog(), (Lines{"first:OnDisable", "first:OnDestroy", "second:OnDisable", "second:OnDestroy"}));
    EXPECT_FALSE(second);
}


TEST_F(WorldTest, TagSearchSeesOnlyActiveSceneObjectsInCreationOrder) {
    Write("templates/Tagged.json", R"({"kind": "template", "objects": [{"name": "tagged template", "tag": "Player"}]})");
    Template("Tagged");
    auto make = [&](const std::string& name, const char* tag, engine::Transform* parent = nullptr) -> GameObject& {
        GameObject& go = world->CreateGameObject(name, parent);
        go.SetTag(tag);
        return go;
    };
    GameObject& early = make("early", "Player");
    // early is created first but inactive, so first leads the Player list until early is
    // activated.
    early.SetActive(false);
    make("first", "Player");
    GameObject& hiddenParent = make("hidden parent", "Untagged");
    hiddenParent.SetActive(false);
    make("hidden", "Player", &hiddenParent.transform());
    GameObject& shownParent = make("shown parent", "Untagged");
    make("second", "Player", &shownParent.transform());
    GameObject& dying = make("dying", "Enemy");
    world->Destroy(&dying);

    struct Case {
        const char* tag;
        Lines all;  // in creation order: the first is what FindWithTag finds
    };
    auto check = [&](const std::vector<Case>& cases, const char* when) {
        for (const Case& c : cases) {
            Lines found = Names(world->FindGameObjectsWithTag(c.tag));
            Lines expected = c.all;
            // Both lists are sorted, so the order of FindGameObjectsWithTag is left open; the
            // creation order is checked through FindWithTag, which must give the first name in
            // c.all.
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(found, expected) << when << ": " << c.tag;
            const Handle<GameObject> one = world->FindWithTag(c.tag);
            EXPECT_EQ(one ? one->name() : "<none>", c.all.empty() ? "<none>" : c.all.front()) << when << ": " << c.tag;
        }
    };
    // hidden is active itself but under an inactive parent and so stays out; dying is still found
    // because its destruction waits for the frame's end. Boss is not among the tags set up for the
    // world and finds nothing.
    check({{"Player", {"first", "second"}}, {"Enemy", {"dying"}}, {"Boss", {}}}, "before the frame ends");
    Step();
    early.SetActive(true);
    hiddenParent.SetActive(true);
    check({{"Player", {"early", "first", "hidden", "second"}}, {"Enemy", {}}}, "after activation");
    // Leaving the tag and coming back must not send early to the end: FindWithTag still has to
    // return it.
    early.SetTag("Enemy");
    early.SetTag("Player");
    check({{"Player", {"early", "first", "hidden", "second"}}}, "after a tag round trip");
    EXPECT_EQ(GameObject::FindWithTag("Player"), world->FindWithTag("Player")) << "the static helper uses the current world";
}


class WorldSceneLoadTest : public WorldTest {
protected:
    // The base set-up goes first because it creates the scenes folder that these files are written
    // into.
    void SetUp() override {
        WorldTest::SetUp();
        Write("scenes/a.json", R"({"kind": "scene", "objects": [
          {"id": "keeper", "name": "Keeper", "tag": "Player", "components": [{"type": "Recorder", "label": "keeper"}]},
          {"id": "kc", "name": "KeeperChild", "parent": "keeper", "components": [{"type": "Recorder", "label": "kc"}]},
          {"id": "local", "name": "Local", "components": [{"type": "Recorder", "label": "local", "other": {"object": "keeper"}}]}
        ]})");
        Write("scenes/b.json", R"({"kind": "scene", "objects": [
          {"name": "N1", "tag": "Player", "components": [{"type": "Recorder", "label": "n1"}]},
          {"name": "N2", "components": [{"type": "Recorder", "label": "n2", "other": {"object": "N1"}}]}
        ]})");
    }
};

TEST_F(WorldSceneLoadTest, ALoadKeepsDontDestroyOnLoadRootsAndReplacesEverythingElse) {
    world->AddSystem(&probe);
    ASSERT_TRUE(LoadNow(0));
    GameObject& keeper = *world->RootObjects()[0];
    // The child is refused as such, with a log line, yet its root is kept: the load below leaves
    // Keeper and its child in place.
    world->DontDestroyOnLoad(keeper.transform().GetChild(0).gameObject());
    EXPECT_TRUE(engine::Debug::Contains("is not a root"));
    const Handle<GameObject> local = world->RootObjects()[1];
    const Handle<Recorder> made = &Make("made");
    // Both requests are made during frame 2's Update, with objects still updating; the load has to
    // wait, and the second request replaces the first.
    local->GetComponent<Recorder>()->onMoment = [&](const std::string& m) {
        if (m != "Update" || Time::frameCount() != 2) return;
        world->LoadSceneAsync(0);
        world->LoadSceneAsync(1);
    };
    Step();
    TakeLog();

    Step();
    EXPECT_EQ(world->ActiveSceneIndex(), 0) << "a request waits for the next frame";
    EXPECT_TRUE(local);
    EXPECT_EQ(TakeLog(), (Lines{"physics", "keeper:Update", "kc:Update", "local:Update", "made:Update",
                                "keeper:LateUpdate", "kc:LateUpdate", "local:LateUpdate", "made:LateUpdate", "draw"}));

    Step();
    // The whole switch falls into one frame, before its start phase: the old scene goes, the new
    // one wakes, the systems hear of it, and then starts and updates run as usual. made goes too,
    // though it came from code and not from the file.
    EXPECT_EQ(TakeLog(), (Lines{"local:OnDisable", "local:OnDestroy", "made:OnDisable", "made:OnDestroy", "n1:Awake",
                                "n1:OnEnable", "n2:Awake", "n2:OnEnable", "sceneLoaded", "n1:Start", "n2:Start", "physics",
                                "keeper:Update", "kc:Update", "n1:Update", "n2:Update", "keeper:LateUpdate",
                                "kc:LateUpdate", "n1:LateUpdate", "n2:LateUpdate", "draw"}))
        << "the last request wins; the kept root neither wakes nor starts again";
    EXPECT_EQ(world->ActiveSceneIndex(), 1);
    EXPECT_FALSE(local);
    EXPECT_FALSE(made);
    EXPECT_EQ(Names(world->FindGameObjectsWithTag("Player")), (Lines{"Keeper", "N1"}));
    Lines roots;
    for (const GameObject* go : world->RootObjects()) roots.push_back(go->name());
    EXPECT_EQ(roots, (Lines{"Keeper", "N1", "N2"}));
    // Roots 1 and 2 are N1 and N2; the file gives them no id, so N2's reference is resolved by
    // name.
    EXPECT_EQ(world->RootObjects()[2]->GetComponent<Recorder>()->other.Get(), world->RootObjects()[1]);
    world->RemoveSystem(&probe);
}

TEST_F(WorldSceneLoadTest, ABadRequestOrARefusedFileLeavesTheRunningScene) {
    ASSERT_TRUE(LoadNow(0));
    const Handle<GameObject> local = world->RootObjects()[1];

    world->LoadSceneAsync(1);
    world->LoadSceneAsync(7);
    EXPECT_TRUE(engine::Debug::Contains("no scene 7"));
    Step();
    EXPECT_EQ(world->ActiveSceneIndex(), 1) << "an index outside the build list is ignored, not a cancel";
    EXPECT_FALSE(local);

    // Overwriting a file that has already loaded once also shows that it is read again. The
    // unknown type must be found before the running scene is taken down, or n1 would be gone by
    // then.
    Write("scenes/a.json", R"({"kind": "scene", "objects": [{"name": "Broken", "components": [{"type": "NoSuchType"}]}]})");
    const Handle<GameObject> n1 = world->RootObjects()[0];
    world->LoadSceneAsync(0);
    Step();
    EXPECT_EQ(world->ActiveSceneIndex(), 1);
    EXPECT_TRUE(n1);
    EXPECT_TRUE(engine::Debug::Contains("was refused"));
}

TEST_F(WorldSceneLoadTest, EachScenesComponentTypesAreCountedWithTheirMomentsAcrossVisits) {
    ASSERT_TRUE(LoadNow(0));
    world->DontDestroyOnLoad(*world->RootObjects()[0]);  // Keeper and its child go on into b
    Step();
    Step();
    ASSERT_TRUE(LoadNow(1));
    Step();
    // Matches by the end of the path, since the recorded one may carry the assets folder in front.
    // No match gives an empty entry, which fails the checks below instead of crashing.
    auto find = [](const std::vector<engine::World::SceneUse>& uses, const std::string& path) {
        for (const auto& u : uses)
            if (u.path.ends_with(path)) return u;
        return engine::World::SceneUse{};
    };
    const auto uses = world->SceneUses();
    ASSERT_EQ(uses.size(), 2u);
    const auto a = find(uses, "scenes/a.json"), b = find(uses, "scenes/b.json");
    EXPECT_EQ(a.visits, 1);
    EXPECT_EQ(a.frames, 2);
    ASSERT_EQ(a.types.size(), 1u);
    EXPECT_EQ(a.types[0].type, "Recorder");
    EXPECT_EQ(a.types[0].present, 3);
    // Three recorders: Awake, OnEnable, Start, then Update and LateUpdate twice; Local also its
    // OnDisable and OnDestroy on the way out.
    EXPECT_EQ(a.types[0].ran, 3 * 7 + 2);
    ASSERT_EQ(b.types.size(), 1u);
    EXPECT_EQ(b.types[0].present, 4) << "the kept two count in the scene they are kept into";
    // N1 and N2 have Awake, OnEnable, Start, Update and LateUpdate in their one frame, 10 in all;
    // the kept two add Update and LateUpdate, 4 more, which makes 14.
    EXPECT_EQ(b.types[0].ran, 2 * 5 + 2 * 2) << "N1, N2 wake and run a frame; the kept two only run it";
}

// A type that takes part in edit mode, beside the recorder, which does not.
class EditTool : public engine::Behaviour {
public:
    int updates = 0;
    static void Reflect(engine::TypeDecl& d) { d.RunInEditMode(); }
    void Update() override { ++updates; }
};

TEST_F(WorldTest, InEditModeOnlyTypesThatRunThereComeToLife) {
    engine::TypeRegistry::Get().Add<EditTool>("WorldTestEditTool");
    // Set before the recorder is made, because Awake would otherwise run inside creation.
    world->SetEditMode(true);
    Recorder& r = Make("played");
    // Both behaviours share one object, so the difference in the log comes from the type alone.
    auto tool = r.gameObject().AddComponent<EditTool>();
    Step();
    Step();
    EXPECT_EQ(TakeLog(), Lines{}) << "the recorder never wakes";
    EXPECT_EQ(tool->updates, 2);
}

TEST_F(WorldTest, ATransformIsMarkedChangedWithEverythingBelowItUntilCleared) {
    engine::Transform& parent = world->CreateGameObject("Parent").transform();
    engine::Transform& child = world->CreateGameObject("Child", &parent).transform();
    EXPECT_TRUE(parent.hasChanged()) << "a new transform counts as changed";
    // Flags stay up until cleared by hand, and each transform has its own, so parent and child are
    // cleared separately.
    parent.SetHasChanged(false);
    child.SetHasChanged(false);
    parent.SetLocalPosition(parent.localPosition());
    parent.Rotate({0, 0, 0});
    EXPECT_FALSE(parent.hasChanged()) << "the same value again is no change";
    parent.Rotate({0, 10, 0}, engine::Space::World);
    EXPECT_TRUE(parent.hasChanged());
    EXPECT_TRUE(child.hasChanged()) << "a parent's move moves the child";
    parent.SetHasChanged(false);
    child.SetHasChanged(false);
    // Changes travel down, not up: scaling the child leaves the parent's flag clear.
    child.SetLocalScale({2, 2, 2});
    EXPECT_FALSE(parent.hasChanged());
    EXPECT_TRUE(child.hasChanged());
    child.SetHasChanged(false);
    child.SetParent(nullptr);
    EXPECT_TRUE(child.hasChanged()) << "a new parent is a change";
}

} // namespace
