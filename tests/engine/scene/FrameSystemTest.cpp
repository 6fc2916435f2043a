/*
 * Checks two things a world does for code outside its scene objects: calling frame systems at
 * fixed points of a frame, and handing out service pointers by type. The first test loads a scene
 * inside a step, so one log holds the load, the behaviours' moments and two systems' phases in
 * sequence. Both tests use the world that the fixture builds afresh before the test body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"

namespace {

using Lines = std::vector<std::string>;
using scenetest::Log;
using scenetest::TakeLog;

// Logs every phase with the time it was given, under its own name.
class EveryPhase : public engine::FrameSystem {
public:
    explicit EveryPhase(std::string name) : name_(std::move(name)) {}
    void SceneLoaded() override { Note("SceneLoaded"); }
    void InputStep(float dt) override { Note("Input", dt); }
    void PhysicsStep(float dt) override { Note("Physics", dt); }
    void NavigationStep(float dt) override { Note("Navigation", dt); }
    void AnimationStep(float dt) override { Note("Animation", dt); }
    void CameraStep(float dt) override { Note("Camera", dt); }
    void Draw() override { Note("Draw"); }

private:
    void Note(const std::string& phase, float dt = -1) {
        // The default of -1 marks a phase without a time, so no number is appended. Otherwise
        // seconds become rounded hundredths: 0.25 * 100 + 0.5 is 25.5, which the cast cuts to 25.
        Log().push_back(name_ + ":" + phase + (dt >= 0 ? " " + std::to_string(static_cast<int>(dt * 100 + 0.5f)) : ""));
    }
    std::string name_;
};

class FrameSystemTest : public scenetest::SceneTest {};

TEST_F(FrameSystemTest, EveryPhaseRunsInItsPlaceWithScaledOrUnscaledTime) {
    EveryPhase first("first"), second("second");
    world->AddSystem(&first);
    world->AddSystem(&second);
    world->AddSystem(&first);  // once only
    Write("scenes/a.json", R"({"kind": "scene", "objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})");
    // This merely requests the scene; the load happens inside the step below, which is why Awake
    // comes before the first Input line in one log.
    world->LoadSceneAsync(0);
    engine::Time::SetTimeScale(0.5f);
    world->Step(0.5f);
    EXPECT_EQ(TakeLog(), (Lines{"a:Awake", "a:OnEnable", "first:SceneLoaded", "second:SceneLoaded", "a:Start", "first:Input 50",
                                "second:Input 50", "first:Physics 25", "second:Physics 25", "first:Navigation 25",
                                "second:Navigation 25", "a:Update", "first:Animation 25", "second:Animation 25", "a:LateUpdate",
                                "first:Camera 25", "second:Camera 25", "first:Draw", "second:Draw"}))
        << "input takes the unscaled time, the other steps the scaled one";
    // The world belongs to the fixture and outlives these two locals, so both are taken out before
    // the test body ends.
    world->RemoveSystem(&first);
    world->Step(0.5f);
    EXPECT_EQ(TakeLog().front(), "second:Input 50");
    world->RemoveSystem(&second);
}

struct Mixer {
    int voices = 0;
};
struct Renderer {
    int frames = 0;
};

TEST_F(FrameSystemTest, ServicesAreTypedPerWorld) {
    Mixer mixer;
    EXPECT_EQ(world->Service<Mixer>(), nullptr) << "a module that is not installed";
    world->Provide(&mixer);
    EXPECT_EQ(world->Service<Mixer>(), &mixer);
    EXPECT_EQ(world->Service<Renderer>(), nullptr) << "by type: another service is not this one";
    engine::World other;
    EXPECT_EQ(other.Service<Mixer>(), nullptr) << "one table per world";
    world->Provide<Mixer>(nullptr);
    EXPECT_EQ(world->Service<Mixer>(), nullptr) << "withdrawn";
}

} // namespace
