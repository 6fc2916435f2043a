/*
 * Plays small animator controllers on a hand-built rig and checks the state reached, the events
 * called and the pose left on the arm after chosen steps of time. The fixture loads a controller
 * from JSON text, binds it to an animator in a world of its own, and then time moves only when a
 * test calls Step on the animation system, so the expected values can be worked out by hand.
 * Events reach a relay component through its declared operations and land in one shared list.
 * Tweens and chain IK advance with the same Step. Other tests load faulty controller text and the
 * controllers under the assets folder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ChainIK.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

// The calls in the order they came. It outlives each test, so the fixture clears it in SetUp, and
// a test that counts events clears it again right after Rebind.
std::vector<std::string> heard;

// What animation events reach: records each call.
class EventRelay : public engine::Behaviour {
public:
    void Ping() { heard.push_back("Ping"); }
    void Pong() { heard.push_back("Pong"); }
    void Say(int n) { heard.push_back("Say " + std::to_string(n)); }
    // The names given here are what a clip's events refer to by "operation". A name that is not
    // declared, such as 'Strike' further down, is reported when the animator is rebound.
    static void Reflect(engine::TypeDecl& d) {
        Behaviour::Reflect(d);
        d.Operation("Ping", &EventRelay::Ping);
        d.Operation("Pong", &EventRelay::Pong);
        d.Operation("Say", &EventRelay::Say);
    }
};

// The times are picked for easy sums. Idle loops over 1 s with events at a quarter and three
// quarters. Run loops over 0.5 s and raises the arm from 0 to 2, so its height is 4 × the time in
// the clip. Hurt does not loop, so it can be left at its end.
constexpr const char* Controller = R"({"kind": "animator controller",
  "parameters": [{"name": "Move", "type": "int"}, {"name": "Air", "type": "bool"}, {"name": "Hurt", "type": "trigger"}],
  "entry": "Idle",
  "anyState": [{"to": "Air", "conditions": [{"parameter": "Air"}], "duration": 0},
               {"to": "Hurt", "conditions": [{"parameter": "Hurt"}], "duration": 0}],
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "Move", "value": 1}], "duration": 0}]},
    {"name": "Run", "clip": "Run", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Move", "mode": "less", "value": 1}], "duration": 0.2}]},
    {"name": "Air", "clip": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Air", "mode": "false"}], "duration": 0}]},
    {"name": "Hurt", "clip": "Hurt", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]}],
  "clips": [
    {"name": "Idle", "length": 1, "events": [{"time": 0.25, "operation": "Ping"}, {"time": 0.75, "operation": "Pong"}]},
    {"name": "Run", "length": 0.5, "tracks": [{"path": "Arm", "property": "position", "times": [0, 0.5], "values": [[0, 0, 0], [0, 2, 0]]},
                                              {"path": "Arm", "property": "rotation", "times": [0, 0.5], "values": [[0, 0, 0], [0, 90, 0]]},
                                              {"path": "Arm", "property": "scale", "times": [0.25, 0.5], "values": [[1, 1, 1], [2, 2, 2]]}],
     "events": [{"time": 0, "operation": "Say", "argument": "7"}]},
    {"name": "Hurt", "length": 0.5, "loop": false}]
})";

// A rig with one child, "Arm", an event relay and an animator playing the controller above from
// its entry state, Idle.
class AnimatorTest : public ::testing::Test {
protected:
    // The console, log, clock and type registry are reached without an instance, so their state is
    // set here before anything is built. A failed ASSERT in SetUp makes gtest skip the test body,
    // so tests can rely on a bound animator.
    void SetUp() override {
        engine::Debug::SetConsole(false);
        engine::Debug::Clear();
        engine::Time::Reset();
        heard.clear();
        engine::RegisterAnimationTypes();
        engine::TypeRegistry::Get().Add<EventRelay>("AnimatorTestRelay");
        std::vector<std::string> problems;
        controller = engine::AnimatorController::LoadText(Controller, "c.json", "Test", problems);
        ASSERT_TRUE(controller) << problems[0];
        system = std::make_unique<engine::AnimationSystem>(world);
        auto& go = world.CreateGameObject("Rig");
        go.AddComponent<EventRelay>();
        arm = &world.CreateGameObject("Arm", &go.transform()).transform();
        // The arm stands at height 1 before the animator is bound. The blend tests expect that
        // height back as the rest value, and it differs from the 0 where Run's position track
        // begins.
        arm->SetLocalPosition({0, 1, 0});
        animator = go.AddComponent<engine::Animator>().Get();
        animator->controller = {controller, "Test"};
        // Here, as wherever these tests swap the controller or start over, Rebind follows the
        // assignment: it puts the animator back in the entry state with its parameters cleared.
        animator->Rebind();
    }
    // The system was built on the world, so it goes first, while the world still stands. The order
    // of the members below gives the same order again on destruction.
    void TearDown() override { system.reset(); }
    // Steps until `seconds` have passed. The small margin keeps rounding in the running sum from
    // adding a step: 0.6 s at 0.05 gives 12 steps, not 13. A length that is no multiple of `dt` is
    // rounded up to a whole step.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) system->Step(dt);
    }

    engine::World world;
    engine::AnimatorControllerPtr controller;
    std::unique_ptr<engine::AnimationSystem> system;
    // Owned by the world, like `arm`; both pointers hold only as long as it does.
    engine::Animator* animator = nullptr;
    engine::Transform* arm = nullptr;
};

// The durations of 0 in the controller let one step of 0.05 s be enough to arrive in the new
// state. The exit time row shows that exitTime counts clip lengths, not seconds: Hurt lasts 0.5 s
// and is left within 0.6 s although its exitTime is 1.
TEST_F(AnimatorTest, TransitionsFollowParametersAsATable) {
    struct Case {
        const char* name;
        std::function<void(engine::Animator&)> act;
        float seconds;
        const char* state;
    } cases[] = {
        {"int condition", [](auto& a) { a.SetInteger("Move", 1); }, 0.05f, "Run"},
        {"int back, less than", [](auto& a) { a.SetInteger("Move", 1); }, 0.05f, "Run"},
        {"bool from any state", [](auto& a) { a.SetBool("Air", true); }, 0.05f, "Air"},
        {"trigger from any state", [](auto& a) { a.SetTrigger("Hurt"); }, 0.05f, "Hurt"},
        {"exit time leaves at the clip's end", [](auto& a) { a.SetTrigger("Hurt"); }, 0.6f, "Idle"},
        {"trigger reset before use", [](auto& a) { a.SetTrigger("Hurt"); a.ResetTrigger("Hurt"); }, 0.05f, "Idle"},
        {"unknown parameter is ignored", [](auto& a) { a.SetInteger("Speed", 1); a.SetBool("Move", true); }, 0.05f, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from Idle with fresh parameters, so the rows do not depend on their
        // order.
        animator->Rebind();
        c.act(*animator);
        Run(c.seconds);
        EXPECT_EQ(animator->currentState(), c.state);
    }
    // Going back needs the parameter set twice with time between, which a row cannot express. One
    // step of 0.05 s is a quarter of the 0.2 s blend: the current state already names the target
    // while the blend still runs.
    animator->Rebind();
    animator->SetInteger("Move", 1);
    Run(0.1f);
    animator->SetInteger("Move", 0);
    Run(0.05f);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->isBlending());
    // Both messages come from the last row: 'Speed' is not declared, and 'Move' is declared as an
    // int, so setting it as a bool changes nothing. Rebind leaves the log alone, so they can still
    // be found here.
    EXPECT_TRUE(engine::Debug::Contains("no int parameter 'Speed'"));
    EXPECT_TRUE(engine::Debug::Contains("no bool parameter 'Move'"));
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnce) {
    animator->SetTrigger("Hurt");
    Run(0.05f);
    EXPECT_EQ(animator->currentState(), "Hurt");
    Run(0.6f);  // exit time back to Idle; the consumed trigger does not send it again
    EXPECT_EQ(animator->currentState(), "Idle");
    // This wait is shorter than the 0.5 s of Hurt, so a second entry in that time would still show
    // as the current state.
    Run(0.3f);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, EventsFireOncePerPassAcrossLoopsAndLongFrames) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::vector<std::string> expected;
    } cases[] = {
        {"short frames", {0.2f, 0.1f, 0.1f}, {"Ping"}},
        {"over the loop boundary", {0.8f, 0.3f, 0.2f}, {"Ping", "Pong", "Ping"}},
        {"one frame passing two events", {0.9f}, {"Ping", "Pong"}},
        {"one frame passing a whole loop", {2.1f}, {"Ping", "Pong", "Ping", "Pong"}},
        {"landing exactly on an event fires it once", {0.25f, 0.25f}, {"Ping"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator->Rebind();
        heard.clear();
        for (float dt : c.frames) system->Step(dt);
        EXPECT_EQ(heard, c.expected);
    }
    animator->Rebind();
    heard.clear();
    // The argument is the text "7" in the controller and arrives as an int, because Say takes one.
    // A step of 0.01 s is too short to reach Idle's first event, so nothing else is heard.
    animator->SetInteger("Move", 1);
    system->Step(0.01f);
    EXPECT_EQ(heard, std::vector<std::string>{"Say 7"}) << "an event at 0 fires on entry, with its argument";
}

TEST_F(AnimatorTest, TracksPoseChildrenAndBlendBackToRest) {
    animator->SetInteger("Move", 1);
    system->Step(0.25f);  // enters Run, a quarter second in
    // A quarter second into Run the height is 4 × 0.25 = 1, the same as at rest; the turn, half of
    // 90 degrees, tells the Run pose from the rest pose.
    EXPECT_EQ(arm->localPosition(), engine::Vector3(0, 1, 0));
    EXPECT_NEAR(arm->localEulerAngles().y, 45.0f, 0.5f);
    animator->SetInteger("Move", 0);
    Run(0.3f);  // blended back to Idle, which does not animate the arm: rest pose
    EXPECT_EQ(arm->localPosition(), engine::Vector3(0, 1, 0));
    // A w of 1 is the identity rotation, so the turn is gone as well.
    EXPECT_NEAR(arm->localRotation().w, 1.0f, 1e-4f);
}

// Run to Idle over 0.2 s: the weight eases in (smoothstep of the time blended), while the Run pose
// it leaves runs on (it loops at 0.5 s). The arm's height under Run is 4 × its time; Idle leaves
// it at rest (1).
TEST_F(AnimatorTest, ACrossfadeEasesFromTheOldPoseWhichRunsOn) {
    animator->SetInteger("Move", 1);
    // The transition takes no time, so the whole step counts as time in Run: 4 × 0.4 = 1.6.
    system->Step(0.4f);
    EXPECT_NEAR(arm->localPosition().y, 1.6f, 1e-4f);
    animator->SetInteger("Move", 0);
    // After 0.4 s, steps of 0.05 bring Run to 0.45, then to 0.5, which wraps to 0, then to 0.05:
    // heights 1.8, 0 and 0.2. Each step is a quarter of the 0.2 s blend.
    const struct {
        float run;  // the arm under Run, that step
        float u;    // share of the blend done
    } steps[] = {{1.8f, 0.25f}, {0.0f, 0.5f}, {0.2f, 0.75f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.u);
        system->Step(0.05f);
        // At u = 0.25 the weight is 0.0625 × 2.5 = 0.15625, so the arm stands at 1.8 - 0.8 ×
        // 0.15625 = 1.675. A pose frozen at the start of the blend, or a linear weight, would miss
        // these heights.
        const float w = s.u * s.u * (3.0f - 2.0f * s.u);
        EXPECT_NEAR(arm->localPosition().y, s.run + (1.0f - s.run) * w, 1e-4f);
    }
    system->Step(0.05f);
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-4f) << "blended";
}

// Each property of a child follows its own track: the scale does not write over the rotation. A
// track holds its first key until then, and a property its rest value where no track moves it.
TEST_F(AnimatorTest, EachPropertyFollowsItsOwnTrackAndHoldsItsFirstKeyBeforeIt) {
    animator->SetInteger("Move", 1);
    system->Step(0.1f);
    EXPECT_EQ(arm->localScale(), engine::Vector3(1, 1, 1)) << "the scale's first key comes at 0.25";
    // 90 degrees × 0.1 / 0.5 = 18.
    EXPECT_NEAR(arm->localEulerAngles().y, 18.0f, 0.5f);
    system->Step(0.275f);  // 0.375 s in
    // 0.375 lies halfway between the scale keys at 0.25 and 0.5, hence 1.5; the turn is 90 × 0.375
    // / 0.5 = 67.5.
    EXPECT_EQ(arm->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_NEAR(arm->localEulerAngles().y, 67.5f, 0.5f);
    EXPECT_NEAR(arm->localEulerAngles().x, 0.0f, 0.5f);
    animator->SetInteger("Move", 0);
    Run(0.3f);
    EXPECT_EQ(arm->localScale(), engine::Vector3(1, 1, 1)) << "back at rest";
}

// Each problem begins with the file name and the JSON path of the faulty value.
TEST(AnimatorControllerTest, BadControllersAreRefusedWithTheirPath) {
    engine::Debug::SetConsole(false);
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"kind": "animator controller", "states": [{"name": "A", "clip": "Nope"}]})", "c.json: $.states[0].clip: no clip named 'Nope'"},
        {R"({"kind": "animator controller", "clips": [{"name": "C"}], "states": [{"name": "A", "clip": "C",
            "transitions": [{"to": "A", "conditions": [{"parameter": "Jump"}]}]}]})",
         "c.json: $.states[0].transitions[0].conditions[0].parameter: no parameter named 'Jump'"},
        {R"({"kind": "animator controller", "clips": [{"name": "C"}], "states": [{"name": "A", "clip": "C",
            "transitions": [{"to": "B", "exitTime": 1}]}]})", "c.json: $.states[0].transitions[0].to: no state named 'B'"},
        {R"({"kind": "animator controller", "parameters": [{"name": "P", "type": "float"}], "clips": [{"name": "C"}], "states": [{"name": "A", "clip": "C"}]})",
         "c.json: $.parameters[0].type: one of"},
        {R"({"kind": "animator controller", "clips": [{"name": "C", "tracks": [{"path": "x", "times": [0, 2], "values": [[0,0,0],[1,1,1]]}]}], "states": [{"name": "A", "clip": "C"}]})",
         "c.json: $.clips[0].tracks[0].times[1]: rising times"},
        {R"({"kind": "animator controller", "clips": [{"name": "C", "events": [{"time": 0.5}]}], "states": [{"name": "A", "clip": "C"}]})",
         "c.json: $.clips[0].events[0].operation: the name of an operation"},
        {R"({"kind": "animator controller", "states": [], "clips": [], "extra": 1})", "c.json: $.extra: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::AnimatorController::LoadText(c.text, "c.json", "T", problems));
        // Must be an ASSERT: the next line reads the first element.
        ASSERT_FALSE(problems.empty());
        // rfind with position 0 matches only at the start, so a row may give just the beginning of
        // a message. Problems after the first are not compared.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
}

// Loading accepts these events, since the text alone does not say which behaviours the object will
// have. Rebind checks them against the relay: 'Strike' is not among its operations, and "x" cannot
// be read as the int that Say takes.
TEST_F(AnimatorTest, AnEventNamingAnUndeclaredOperationIsReported) {
    std::vector<std::string> problems;
    auto bad = engine::AnimatorController::LoadText(R"({"kind": "animator controller",
        "clips": [{"name": "C", "events": [{"time": 0.1, "operation": "Strike"}, {"time": 0.2, "operation": "Say", "argument": "x"}]}],
        "states": [{"name": "A", "clip": "C"}]})", "bad.json", "Bad", problems);
    ASSERT_TRUE(bad);
    animator->controller = {bad, "Bad"};
    animator->Rebind();
    EXPECT_TRUE(engine::Debug::Contains("bad.json: $.clips[0].events[0].operation: an operation of a behaviour on this object expected; none declares 'Strike'"));
    EXPECT_TRUE(engine::Debug::Contains("bad.json: $.clips[0].events[1].argument: an int expected for 'Say'"));
    // Half a second passes both event times, 0.1 and 0.2.
    system->Step(0.5f);  // and playing it is harmless
}

TEST_F(AnimatorTest, PunchScaleSwellsAndEndsWhereItStarted) {
    arm->SetLocalScale(engine::Vector3::one);
    // A swing of up to 1.2 on top of scale 1, over 0.1 s, with elasticity 0.2. That sets the
    // bounds below: at most 1 + 1.2 = 2.2, and at least 1 - 1.2 × 0.2 = 0.76.
    engine::Tween::PunchScale(*arm, {1.2f, 1.2f, 1.2f}, 0.1f, 5, 0.2f);
    float most = 1.0f, least = 1.0f;
    // Nine steps reach 0.09 s, just short of the end, so the tween is still running while the
    // extremes are gathered. The step of 0.02 s afterwards carries it past 0.1 s.
    for (int i = 0; i < 9; ++i) {
        system->Step(0.01f);
        most = std::max(most, arm->localScale().x);
        least = std::min(least, arm->localScale().x);
    }
    EXPECT_GT(most, 1.5f);
    EXPECT_LT(most, 2.2f);
    EXPECT_GT(least, 1.0f - 1.2f * 0.2f - 1e-3f) << "backward swings are elasticity deep at most";
    system->Step(0.02f);
    // Compared exactly: the end must restore the starting scale itself, or repeated punches would
    // let it drift.
    EXPECT_EQ(arm->localScale(), engine::Vector3::one);
    EXPECT_EQ(system->runningTweens(), 0u);
}

// Two bones of length 1 hang straight down from the origin, so the arm reaches 2. The goal is
// about 1.37 away (the root of 1.44 + 0.36 + 0.09), near enough for the hand to touch it with the
// elbow bent.
TEST_F(AnimatorTest, IKWeightBlendsTheArmTowardItsTarget) {
    auto& rig = animator->gameObject();
    auto& upper = world.CreateGameObject("Upper", &rig.transform()).transform();
    auto& fore = world.CreateGameObject("Fore", &upper).transform();
    auto& hand = world.CreateGameObject("Hand", &fore).transform();
    auto& goal = world.CreateGameObject("Goal").transform();
    fore.SetLocalPosition({0, -1, 0});
    hand.SetLocalPosition({0, -1, 0});
    goal.SetPosition({1.2f, -0.6f, 0.3f});
    auto* ik = rig.AddComponent<engine::ChainIK>().Get();
    ik->root = &upper;
    ik->mid = &fore;
    ik->tip = &hand;
    ik->target = &goal;
    ik->SetWeight(1.0f);
    system->Step(0.01f);
    EXPECT_LT(engine::Vector3::Distance(hand.position(), goal.position()), 0.01f);
    // No clip moves these joints, so the pose solved in the step before would stay. Straightening
    // them by hand stands in for the animated pose that weight 0 must keep.
    upper.SetLocalRotation(engine::Quaternion::identity);
    fore.SetLocalRotation(engine::Quaternion::identity);
    ik->SetWeight(0.0f);
    system->Step(0.01f);
    EXPECT_EQ(hand.position(), engine::Vector3(0, -2, 0)) << "weight 0 leaves the animated arm alone";
}

} // namespace

namespace {

// The rigs' controllers ship in assets/animation and must load whole.
TEST(AnimationLibraryTest, TheGameControllersLoad) {
    engine::Debug::SetConsole(false);
    engine::AnimationLibrary library(std::string(ASSETS_DIR) + "/animation");
    const auto names = library.Names();
    // The two names guard the loop below, which would pass without checking anything if the folder
    // yielded no names.
    EXPECT_NE(std::find(names.begin(), names.end(), "Hero"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Brawler"), names.end());
    for (const auto& name : names) {
        std::vector<std::string> problems;
        EXPECT_TRUE(library.Find(name, &problems)) << name << ": " << (problems.empty() ? "" : problems[0]);
    }
    std::vector<std::string> problems;
    // A name that holds a path finds nothing, just like a name with no controller, and each failed
    // search adds exactly one problem.
    EXPECT_FALSE(library.Find("../etc/passwd", &problems));
    EXPECT_FALSE(library.Find("Missing", &problems));
    EXPECT_EQ(problems.size(), 2u);
}

} // namespace
