/*
 * Times the step of an animation system over a world of 500 rigs that share one controller found
 * in the assets folder. Types, world, system and library are set up first and the rigs after them,
 * so loading stays outside the timed loop. Thirty untimed steps then move the animators off their
 * starting state.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace {

// A brawler's rig: 10 parts (root, body, torso, head, two arms with fists, two legs).
engine::Animator& MakeRig(engine::World& world, const engine::AnimatorControllerPtr& controller, int i) {
    auto& root = world.CreateGameObject("Brawler");
    // Rows of 25, two units apart: i = 27 gives column 2 and row 1, so x = 4 and z = 2.
    root.transform().SetPosition({static_cast<float>(i % 25) * 2.0f, 0, static_cast<float>(i / 25) * 2.0f});
    auto& body = world.CreateGameObject("Body", &root.transform());
    auto& torso = world.CreateGameObject("Torso", &body.transform());
    world.CreateGameObject("Head", &torso.transform());
    auto& armL = world.CreateGameObject("ArmL", &torso.transform());
    auto& armR = world.CreateGameObject("ArmR", &torso.transform());
    world.CreateGameObject("FistL", &armL.transform());
    world.CreateGameObject("FistR", &armR.transform());
    world.CreateGameObject("LegL", &body.transform());
    world.CreateGameObject("LegR", &body.transform());
    auto& animator = *root.AddComponent<engine::Animator>();
    animator.controller = {controller, "Brawler"};
    animator.Rebind();
    // Each third rig gets 0 and the others 1, so 167 of the 500 differ from the remaining 333.
    animator.SetInteger("Move", i % 3 == 0 ? 0 : 1);
    return animator;
}

// 500 animated brawlers stepping one frame (budget: 1 ms).
void BM_FiveHundredAnimatorsOneFrame(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    engine::RegisterAnimationTypes();
    engine::World world;
    engine::AnimationSystem system(world);
    engine::AnimationLibrary library(std::string(ASSETS_DIR) + "/animation");
    const auto controller = library.Find("Brawler");
    for (int i = 0; i < 500; ++i) MakeRig(world, controller, i);
    for (int i = 0; i < 30; ++i) system.Step(1.0f / 60.0f);  // some walking, some blending
    // Nothing is reset between iterations: each one animates the frame that follows the last.
    for (auto _ : state) system.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FiveHundredAnimatorsOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
