/*
 * Tests actions, which bind an object to one of its methods, and the ordered lists that raise
 * them. Recorders write a line to a shared log whenever one of their methods runs, so the log
 * after a raise shows who was called and in what order. The cases cover duplicate entries, a list
 * changed during its own raise, and targets destroyed before the raise.
 */
#include "engine/scene/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"

namespace {

using engine::Action;
using engine::ActionList;
using Lines = std::vector<std::string>;
using scenetest::Recorder;
using scenetest::TakeLog;

// Changes the list it is raised from, as a subscriber that unsubscribes or recruits others does.
class Meddler : public engine::Behaviour {
public:
    ActionList* list = nullptr;
    Action recruit;
    Action dismiss;
    void Meddle() {
        scenetest::Log().push_back("m:Meddle");
        list->Subscribe(recruit);
        list->Unsubscribe(dismiss);
    }
    static void Reflect(engine::TypeDecl&) {}
};

class ActionTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::TypeRegistry::Get().Add<Meddler>("ActionTestMeddler");
        a = &Make("a");
        b = &Make("b");
        // Drops whatever was logged while the recorders were made.
        TakeLog();
    }
    // "a.Ping", "b.Pong"...
    Action Named(const std::string& name) const {
        // Any first letter but 'a' means b, and any operation but "Ping" means Pong; substr(2)
        // skips the letter and the dot.
        Recorder* who = name[0] == 'a' ? a : b;
        return name.substr(2) == "Ping" ? Action::Of<&Recorder::Ping>(who) : Action::Of<&Recorder::Pong>(who);
    }
    Lines RaiseAndTake(const ActionList& list) {
        TakeLog();
        list.Raise();
        return TakeLog();
    }
    Recorder* a = nullptr;
    Recorder* b = nullptr;
};

// Order shows which duplicate went: a, b, a minus its last a leaves a, b, while removing the first
// would leave b, a.
TEST_F(ActionTest, UnsubscribeRemovesTheLastEqualEntryOnly) {
    struct Case {
        const char* name;
        Lines steps;  // "+a.Ping" subscribes, "-a.Ping" unsubscribes
        Lines raised;
    };
    const std::vector<Case> cases = {
        {"duplicates are called each time", {"+a.Ping", "+a.Ping"}, {"a:Ping", "a:Ping"}},
        {"the last equal entry goes", {"+a.Ping", "+b.Ping", "+a.Ping", "-a.Ping"}, {"a:Ping", "b:Ping"}},
        {"one removal per call", {"+a.Ping", "+b.Pong", "+a.Ping", "-a.Ping", "-a.Ping"}, {"b:Pong"}},
        {"same object, other operation: not equal", {"+a.Ping", "-a.Pong"}, {"a:Ping"}},
        {"same operation, other object: not equal", {"+a.Ping", "-b.Ping"}, {"a:Ping"}},
        {"removing what is not there does nothing", {"-a.Ping", "+b.Ping", "-a.Ping"}, {"b:Ping"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionList list;
        for (const std::string& step : c.steps) {
            if (step[0] == '+')
                list.Subscribe(Named(step.substr(1)));
            else
                list.Unsubscribe(Named(step.substr(1)));
        }
        EXPECT_EQ(RaiseAndTake(list), c.raised);
        // Each remaining entry logs one line, so the list is as long as the log.
        EXPECT_EQ(list.size(), c.raised.size());
    }
}

TEST_F(ActionTest, ARaiseCallsTheListAsItWasWhenTheRaiseBegan) {
    engine::GameObject& go = world->CreateGameObject("meddler");
    Meddler& m = *go.AddComponent<Meddler>();
    ActionList list;
    m.list = &list;
    m.recruit = Named("a.Ping");
    m.dismiss = Named("b.Ping");
    // Subscribed first, so the list changes before b's turn comes. The first raise still calls b
    // and not the recruit; the second finds b gone and a present, and the a that Meddle adds again
    // has to wait for a later raise.
    list.Subscribe(Action::Of<&Meddler::Meddle>(&m));
    list.Subscribe(Named("b.Ping"));

    EXPECT_EQ(RaiseAndTake(list), (Lines{"m:Meddle", "b:Ping"})) << "b was dismissed during the raise, a recruited";
    EXPECT_EQ(RaiseAndTake(list), (Lines{"m:Meddle", "a:Ping"}));
}

TEST_F(ActionTest, AnActionWhoseObjectIsGoneDoesNothing) {
    ActionList list;
    list.Subscribe(Named("a.Ping"));
    list.Subscribe(Named("b.Ping"));
    // A copy kept outside the list has to notice the loss of its object by itself.
    const Action lone = Named("a.Pong");
    world->Destroy(&a->gameObject());

    EXPECT_EQ(RaiseAndTake(list), (Lines{"a:Ping", "b:Ping"})) << "a still works until the end of the frame";
    world->RunDestruction();
    // Drops the lines that the destruction itself logged.
    TakeLog();
    EXPECT_EQ(RaiseAndTake(list), (Lines{"b:Ping"}));
    lone.Invoke();
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(lone.target(), nullptr);
    EXPECT_EQ(Action().target(), nullptr);
    Action().Invoke();  // an empty action is as harmless as a gone one
}

TEST_F(ActionTest, DestroyingOneComponentSilencesOnlyItsActions) {
    Recorder& sibling = AddRecorder(b->gameObject(), "sibling");
    ActionList list;
    list.Subscribe(Named("b.Ping"));
    list.Subscribe(Action::Of<&Recorder::Ping>(&sibling));
    // Destroys the component alone; its object and the sibling on it live on.
    world->Destroy(b);
    world->RunDestruction();
    TakeLog();
    EXPECT_EQ(RaiseAndTake(list), (Lines{"sibling:Ping"}));
}

} // namespace
