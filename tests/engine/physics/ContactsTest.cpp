/*
 * Checks which enter and exit callbacks a physics step raises as colliders meet, part, are
 * switched off or are destroyed, and in what order. One test drives the pair bookkeeping directly;
 * the others build objects in a world, step it and look at the recorders' log or the step's
 * report. The table test shares one loop: the gate is made first, a case adds its second object,
 * then driving, stepping and draining the log repeat frame by frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/ContactPairs.h"
#include "engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Lines = std::vector<std::string>;
using Things = std::vector<GameObject*>;
using Fixture = physicstest::PhysicsTest;

// A gate (a static trigger box, 2 m across, at the origin) and whatever a case adds; the frames
// step with a driver that moves things before each one.
struct Case {
    const char* name;
    // Called once, when the gate is already in things[0] as a trigger; it fills things[1] and may
    // change the gate.
    std::function<void(physicstest::PhysicsTest&, std::vector<GameObject*>&)> build;
    // Called before each step, with frames counted from 1; null where nothing is moved by hand.
    std::function<void(int frame, std::vector<GameObject*>&)> drive;
    int frames;
    // The lines of all frames joined together, so their order counts but not the frame they came
    // in.
    Lines expected;
    // Enabled again inside, a collider is a new party: the recorders see a second enter.
    bool entersAgain = false;
};

// Moves a kinematic body from x = -3 by 0.5 m a frame: it overlaps the gate from frame 3 to 9.
void Cross(int frame, std::vector<GameObject*>& things) {
    // A ball of radius 0.5 meets the gate's face at x = -1 when its centre is at -1.5, which is
    // frame 3. At frame 9 the centre is at 1.5 on the far side, and by frame 12 at 3, so the exit
    // falls within a run of 12 frames.
    things[1]->GetComponent<engine::Rigidbody>()->MovePosition({-3.0f + 0.5f * static_cast<float>(frame), 0, 0});
}

class ContactsTest : public physicstest::PhysicsTest {};

// The step's pair book: a pair reported again in the same step (by another pass, or the other way
// round) is one pair, which begins once and ends once.
TEST(ContactPairsTest, APairSeenTwiceInAStepIsOnePair) {
    engine::physics::ContactPairs pairs;
    // One call is one whole step: Begin, a Touch for each report, then Finish, which lists what
    // changed. The book lives outside the lambda, so each expectation below builds on the steps
    // before it.
    const auto step = [&pairs](const std::vector<std::array<std::uint32_t, 2>>& touching) {
        pairs.Begin();
        for (const auto& [a, b] : touching) pairs.Touch(a, a * 10, b, b * 10, false);
        std::vector<engine::physics::ContactPairs::Change> changes;
        pairs.Finish([](std::uint32_t, std::uint32_t) { return true; }, changes);
        std::vector<std::string> out;
        for (const auto& c : changes) out.push_back((c.enter ? "+" : "-") + std::to_string(c.pair.a) + std::to_string(c.pair.b));
        return out;
    };
    EXPECT_EQ(step({{1, 2}, {1, 2}, {2, 1}}), (std::vector<std::string>{"+12"}));
    EXPECT_EQ(pairs.Count(), 1u);
    // Pair 1-2 is already in the book, so reporting it in both orders changes nothing and only 1-3
    // begins.
    EXPECT_EQ(step({{2, 1}, {1, 2}, {1, 3}}), (std::vector<std::string>{"+13"}));
    EXPECT_EQ(pairs.Count(), 2u);
    // Pair 1-2 is not reported in this step, and that alone ends it.
    EXPECT_EQ(step({{1, 3}, {1, 3}}), (std::vector<std::string>{"-12"}));
    EXPECT_EQ(step({}), (std::vector<std::string>{"-13"}));
    EXPECT_EQ(pairs.Count(), 0u);
}

TEST_F(ContactsTest, PairsBeginAndEndOncePerSide) {
    const Case cases[] = {
        {"a moving kinematic body through a trigger",
         [](Fixture& t, Things& things) {
             things[1] = &t.Object("mover", {-3, 0, 0});
             t.Body(*things[1], true);
             t.Ball(*things[1], 0.5f);
         },
         Cross, 12,
         {"gate:OnTriggerEnter(mover)", "mover:OnTriggerEnter(gate)", "gate:OnTriggerExit(mover)",
          "mover:OnTriggerExit(gate)"}},
        {"a trigger through a trigger",
         [](Fixture& t, Things& things) {
             things[1] = &t.Object("mover", {-3, 0, 0});
             t.Body(*things[1], true);
             t.Ball(*things[1], 0.5f, true);
         },
         Cross, 12,
         {"gate:OnTriggerEnter(mover)", "mover:OnTriggerEnter(gate)", "gate:OnTriggerExit(mover)",
          "mover:OnTriggerExit(gate)"}},
        {"solid onto solid, then away",
         [](Fixture& t, Things& things) {
             // The gate joined as a trigger, so it is made solid and joined again before the mover
             // exists, which keeps it the first of the two to join.
             things[0]->GetComponent<engine::BoxCollider>()->isTrigger = false;
             t.Rejoined(*things[0]->GetComponent<engine::BoxCollider>());
             things[1] = &t.Object("mover", {-3, 0, 0});
             t.Body(*things[1], true);
             t.Ball(*things[1], 0.5f);
         },
         Cross, 12,
         {"gate:OnCollisionEnter(mover)", "mover:OnCollisionEnter(gate)", "gate:OnCollisionExit(mover)",
          "mover:OnCollisionExit(gate)"}},
        {"a dynamic ball falls and rests on the ground: one enter",
         [](Fixture& t, Things& things) {
             things[0]->GetComponent<engine::BoxCollider>()->isTrigger = false;
             t.Rejoined(*things[0]->GetComponent<engine::BoxCollider>());
             // The gate's top is at y = 1, so the ball falls 1.5 m and rests with its centre at y
             // = 1.5. The frames left over show that resting raises neither a second enter nor an
             // exit.
             things[1] = &t.Object("ball", {0, 3, 0});
             t.Body(*things[1], false);
             t.Ball(*things[1], 0.5f);
         },
         nullptr, 120, {"gate:OnCollisionEnter(ball)", "ball:OnCollisionEnter(gate)"}},
        {"two static colliders: nothing",
         [](Fixture& t, Things& things) {
             // The boxes overlap from the start (x from -1 to 1 and from -0.5 to 1.5), but neither
             // object has a Rigidbody.
             things[1] = &t.Object("wall", {0.5f, 0, 0});
             t.Box(*things[1], {2, 2, 2});
         },
         nullptr, 3, {}},
        {"layers that never touch: nothing",
         [](Fixture& t, Things& things) {
             // Layers 10 and 11 are the pair the fixture sets to ignore each other. The gate's
             // layer changes after its collider has joined, and must count all the same.
             things[0]->SetLayer(10);  // Pickup
             things[1] = &t.Object("mover", {-3, 0, 0}, 11);  // Player
             t.Body(*things[1], true);
             t.Ball(*things[1], 0.5f);
         },
         Cross, 12, {}},
        {"no exit on disable or destroy; a new enter when enabled again inside",
         [](Fixture& t, Things& things) {
             // Starts inside the gate, so the first enter comes at frame 1; frames 5 and 9 bring
             // the other two.
             things[1] = &t.Object("mover", {0, 0, 0});
             t.Body(*things[1], true);
             t.Ball(*things[1], 0.5f);
         },
         [](int frame, Things& things) {
             // The last three frames only listen for a late exit; things[1] must not be used in
             // them.
             if (frame > 11) return;  // gone
             auto ball = things[1]->GetComponent<engine::SphereCollider>();
             if (frame == 3) ball->SetEnabled(false);
             if (frame == 5) ball->SetEnabled(true);
             if (frame == 7) things[1]->SetActive(false);
             if (frame == 9) things[1]->SetActive(true);
             if (frame == 11) engine::Destroy(things[1]);
         },
         14,
         {"gate:OnTriggerEnter(mover)", "mover:OnTriggerEnter(gate)", "gate:OnTriggerEnter(mover)",
          "mover:OnTriggerEnter(gate)", "gate:OnTriggerEnter(mover)", "mover:OnTriggerEnter(gate)"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::vector<GameObject*> things(2, nullptr);
        things[0] = &Object("gate", {0, 0, 0});
        Box(*things[0], {2, 2, 2}, true);
        c.build(*this, things);
        Lines heard;
        for (int frame = 1; frame <= c.frames; ++frame) {
            if (c.drive) c.drive(frame, things);
            Step();
            for (const std::string& line : Contacts()) heard.push_back(line);
        }
        EXPECT_EQ(heard, c.expected);
        // Drops just the violations this case causes on purpose, and does so before CheckLifecycle
        // runs; others stay in the list.
        if (c.entersAgain)
            std::erase_if(scenetest::Violations(), [](const std::string& v) { return v.ends_with("a second enter without an exit"); });
        CheckLifecycle();
    }
}

// The run report's pairs touching are those of the step just taken, not the one before.
TEST_F(ContactsTest, TheReportCountsThePairsTouchingAfterTheLastStep) {
    Box(Object("gate", {0, 0, 0}), {2, 2, 2}, true);
    GameObject& ball = Object("ball", {0, 0, 0});
    Body(ball, true);
    Ball(ball, 0.5f);
    Step();
    EXPECT_EQ(physics->report().touching, 1u);
    // The ball now spans x = 4.5 to 5.5, clear of the gate's face at 1.
    ball.GetComponent<engine::Rigidbody>()->MovePosition({5, 0, 0});
    Step();
    EXPECT_EQ(physics->report().touching, 0u);
}

// Two movers enter the gate in one step; the gate destroys the first it hears of, and disables
// its own recorder's neighbour: every callback of the step still arrives.
TEST_F(ContactsTest, ACallbackThatDestroysTheOtherDoesNotBreakTheRest) {
    GameObject& gate = Object("gate", {0, 0, 0});
    Box(gate, {2, 2, 2}, true);
    GameObject* movers[2];
    for (int i = 0; i < 2; ++i) {
        movers[i] = &Object("mover" + std::to_string(i), {-3, static_cast<float>(i) * 0.5f, 0});
        Body(*movers[i], true);
        Ball(*movers[i], 0.5f);
    }
    // The destroy happens inside the gate's callback, while mover0's own enter and both of
    // mover1's are still due.
    gate.GetComponent<scenetest::Recorder>()->onMoment = [&](const std::string& moment) {
        if (moment == "OnTriggerEnter(mover0)") engine::Destroy(movers[0]);
    };
    // The movers start outside the gate but overlap each other, their centres being 0.5 m apart.
    // Calling Contacts() here drops anything logged so far, so the next comparison holds only the
    // second step.
    Step();
    Contacts();
    for (GameObject* m : movers) m->GetComponent<engine::Rigidbody>()->MovePosition(m->transform().position() + Vector3(3, 0, 0));
    Step();
    EXPECT_EQ(Contacts(), (Lines{"gate:OnTriggerEnter(mover0)", "mover0:OnTriggerEnter(gate)", "gate:OnTriggerEnter(mover1)",
                                 "mover1:OnTriggerEnter(gate)"}));
    // Only mover1 can still leave; mover0 was destroyed inside the gate and gets no exit.
    movers[1]->GetComponent<engine::Rigidbody>()->MovePosition({5, 0, 0});
    Step();
    EXPECT_EQ(Contacts(), (Lines{"gate:OnTriggerExit(mover1)", "mover1:OnTriggerExit(gate)"}));
}

} // namespace
