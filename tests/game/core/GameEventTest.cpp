/*
 * Checks the hub that hands the player's on, off and start events to whoever subscribed. Each test
 * starts with a new world holding one hub, subscribes member functions of small recording
 * components as Action values, raises events through the hub and compares the shared list of
 * strings those components append to. The expected lists therefore pin down who was called and in
 * which order, also after subscribers have been removed or destroyed.
 */
#include "game/core/GameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"

using engine::Action;
using game::GameEvent;

namespace {

std::vector<std::string> calls;

// Subscribes like the brawlers and turrets do, and records what reaches it.
class Listener : public engine::Behaviour {
public:
    std::string label;
    void OnPlayerSpawn() { calls.push_back(label + ":on"); }
    void OnPlayerDeath() { calls.push_back(label + ":off"); }
    void OnStart() { calls.push_back(label + ":start"); }
    static void Reflect(engine::TypeDecl&) {}
};

class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        game::RegisterGameTypes();
        engine::TypeRegistry::Get().Add<Listener>("GameEventTestListener");
        // The list is a global that outlives a single test, so entries left by the previous one
        // must go before any event is raised.
        calls.clear();
        hub = world.CreateGameObject("Events").AddComponent<GameEvent>();
    }
    Listener& MakeListener(const std::string& label) {
        Listener& l = *world.CreateGameObject(label).AddComponent<Listener>();
        l.label = label;
        return l;
    }
    engine::World world;
    engine::Handle<GameEvent> hub;
};

TEST_F(GameEventTest, TheMostRecentlyCreatedHubIsCurrent) {
    EXPECT_EQ(GameEvent::current, hub);
    auto second = world.CreateGameObject("Events2").AddComponent<GameEvent>();
    EXPECT_EQ(GameEvent::current, second);
    // The first hub is still alive here, yet current ends up null: it does not fall back to an
    // older hub.
    world.Destroy(&second->gameObject());
    world.RunDestruction();
    EXPECT_FALSE(GameEvent::current) << "a gone hub must fail the null test, not dangle";
}

TEST_F(GameEventTest, EachEventReachesOnlyItsOwnSubscribersInOrder) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    // The off handler is subscribed first but raised last, so the order across events comes from
    // the raises; within one event it is the order of subscribing, a before b.
    hub->OnPlayerOff.Subscribe(Action::Of<&Listener::OnPlayerDeath>(&a));
    hub->OnPlayerOn.Subscribe(Action::Of<&Listener::OnPlayerSpawn>(&a));
    hub->OnPlayerOn.Subscribe(Action::Of<&Listener::OnPlayerSpawn>(&b));
    hub->OnPlayerStart.Subscribe(Action::Of<&Listener::OnStart>(&b));

    hub->PlayerOn();
    hub->PlayerStart();
    hub->PlayerOff();
    hub->PlayerOff();  // dying while veiled: a second off with no on between
    EXPECT_EQ(calls, (std::vector<std::string>{"a:on", "b:on", "b:start", "a:off", "a:off"}));
}

// The subscriptions run a, b, a. Removing the last equal entry leaves a, b; removing the first
// would leave b, a, and removing both only b, so the expected list tells the three apart.
TEST_F(GameEventTest, UnsubscribeRemovesOnlyTheLastEqualHandler) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    const Action aOn = Action::Of<&Listener::OnPlayerSpawn>(&a);
    hub->OnPlayerOn.Subscribe(aOn);
    hub->OnPlayerOn.Subscribe(Action::Of<&Listener::OnPlayerSpawn>(&b));
    hub->OnPlayerOn.Subscribe(aOn);
    hub->OnPlayerOn.Unsubscribe(aOn);
    hub->OnPlayerOn.Unsubscribe(Action::Of<&Listener::OnPlayerDeath>(&b));  // same object, other operation
    hub->OnPlayerOff.Unsubscribe(aOn);                                       // never subscribed there
    hub->PlayerOn();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:on", "b:on"}));
}

// Subscribes a newcomer and removes a later subscriber while the event is being raised.
class Meddler : public engine::Behaviour {
public:
    Listener* newcomer = nullptr;
    Listener* victim = nullptr;
    void OnPlayerSpawn() {
        calls.push_back("meddler:on");
        GameEvent::current->OnPlayerOn.Subscribe(Action::Of<&Listener::OnPlayerSpawn>(newcomer));
        GameEvent::current->OnPlayerOn.Unsubscribe(Action::Of<&Listener::OnPlayerSpawn>(victim));
    }
    static void Reflect(engine::TypeDecl&) {}
};

TEST_F(GameEventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    engine::TypeRegistry::Get().Add<Meddler>("GameEventTestMeddler");
    Meddler& m = *world.CreateGameObject("m").AddComponent<Meddler>();
    m.newcomer = &MakeListener("new");
    m.victim = &MakeListener("victim");
    // The meddler goes ahead of the victim, so the removal happens while the victim's turn is
    // still to come; it is called all the same in that raise.
    hub->OnPlayerOn.Subscribe(Action::Of<&Meddler::OnPlayerSpawn>(&m));
    hub->OnPlayerOn.Subscribe(Action::Of<&Listener::OnPlayerSpawn>(m.victim));

    hub->PlayerOn();
    EXPECT_EQ(calls, (std::vector<std::string>{"meddler:on", "victim:on"}));
    calls.clear();
    // Without the meddler the second raise cannot subscribe the newcomer again, and the newcomer
    // alone is left.
    hub->OnPlayerOn.Unsubscribe(Action::Of<&Meddler::OnPlayerSpawn>(&m));
    hub->PlayerOn();
    EXPECT_EQ(calls, (std::vector<std::string>{"new:on"}));
}

TEST_F(GameEventTest, ASubscriberThatWentAwayIsSkipped) {
    Listener& gone = MakeListener("gone");
    Listener& stays = MakeListener("stays");
    // The one to be destroyed comes first, so the test also shows that skipping it does not stop
    // delivery to the next.
    hub->OnPlayerOff.Subscribe(Action::Of<&Listener::OnPlayerDeath>(&gone));
    hub->OnPlayerOff.Subscribe(Action::Of<&Listener::OnPlayerDeath>(&stays));
    world.Destroy(&gone.gameObject());
    world.RunDestruction();
    hub->PlayerOff();
    hub->PlayerOn();  // nobody listens: nothing happens
    EXPECT_EQ(calls, (std::vector<std::string>{"stays:off"}));
}

} // namespace
