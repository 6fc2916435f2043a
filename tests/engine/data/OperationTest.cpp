/*
 * Calls component methods by name on a game object and checks who answers. Two Relays and a
 * Bystander sit on one object, and each method appends to a shared list, so both the receivers and
 * their order can be read back. A table of calls then covers matching, mismatched and unknown
 * operations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace {

std::vector<std::string> heard;

class Relay : public engine::Behaviour {
public:
    std::string who = "relay";
    void Ping() { heard.push_back(who + ":ping"); }
    void SetLevel(int level) { heard.push_back(who + ":level " + std::to_string(level)); }
    void Say(const std::string& text) { heard.push_back(who + ":" + text); }
    static void Reflect(engine::TypeDecl& d) {
        d.Operation("Ping", &Relay::Ping);
        d.Operation("SetLevel", &Relay::SetLevel);
        d.Operation("Say", &Relay::Say);
    }
};

class Bystander : public engine::Behaviour {
public:
    void Ping() { heard.push_back("bystander:ping"); }
    static void Reflect(engine::TypeDecl&) {}  // Ping is not public to data
};

TEST(OperationTest, NamedOperationsReachEveryBehaviourThatDeclaresThem) {
    engine::Debug::SetConsole(false);
    engine::TypeRegistry::Get().Add<Relay>("OperationTestRelay");
    engine::TypeRegistry::Get().Add<Bystander>("OperationTestBystander");
    engine::World world;
    engine::GameObject& go = world.CreateGameObject("Model");
    const std::string names[] = {"a", "b"};
    go.AddComponent<Relay>()->who = names[0];
    go.AddComponent<Bystander>();
    // A second Relay after the Bystander; the differing names tell the two apart in the list.
    go.AddComponent<Relay>()->who = names[1];
    heard.clear();

    struct Case {
        const char* operation;
        engine::OperationArg arg;
        // Expected return value: how many behaviours ran the operation. Ping gives 2, not 3,
        // because Bystander does not declare its own.
        int called;
    } cases[] = {
        {"Ping", {}, 2},
        {"SetLevel", 3, 2},
        {"Say", std::string("hi"), 2},
        {"SetLevel", std::string("three"), 0},  // wrong kind: logged, skipped
        {"Missing", {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(go.CallOperation(c.operation, c.arg), c.called) << c.operation;
    // Three accepted calls times two Relays make six entries, in the order the components were
    // added; the refused calls leave none.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:ping", "b:ping", "a:level 3", "b:level 3", "a:hi", "b:hi"}));
    EXPECT_TRUE(engine::Debug::Contains("SetLevel on 'Model' takes an int"));
}

} // namespace
