/*
 * Times the renderer on a generated field of primitives, a course of coloured cubes and the demo
 * scene, then whole frames in a real window. Each benchmark makes its own world, installs the
 * render system and gives it a device before filling the scene. The headless ones draw to a
 * counting device and time Draw without stepping the world; the windowed one times a step and a
 * present. The counters come from the renderer's record of its last frame, so they describe one
 * frame and not the run.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/data/ProjectFile.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace {

// Settings for the worlds built in code, whose cameras carry the MainCamera tag; the demo reads
// project.json instead.
engine::ProjectSettings Settings() {
    engine::ProjectSettings s;
    s.tags = {"Untagged", "MainCamera"};
    s.assetsDir = ASSETS_DIR;
    return s;
}

// The stress scene: 5,000 primitives of 20 mesh-and-material kinds over a 60 x 120 m field seen
// from a follow camera, a floor, a light and 40 blob shadows.
void BuildStress(engine::World& world) {
    engine::GameObject& cam = world.CreateGameObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPositionAndRotation({0, 8, -12}, engine::Quaternion::Euler(22, 0, 0));
    cam.AddComponent<engine::Camera>()->farClipPlane = 400;
    world.CreateGameObject("Sun").AddComponent<engine::Light>()->transform().SetEulerAngles({50, -30, 0});
    const char* meshes[] = {"Cube", "Sphere", "Capsule", "Cylinder", "Cone"};
    const char* materials[] = {"Floor", "Enemy", "Orb", "Hero"};
    engine::GameObject& floor = world.CreateGameObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 60});
    floor.transform().SetLocalScale({60, 1, 120});
    floor.AddComponent<engine::MeshRenderer>()->material = engine::Material::Ref("FloorDark");
    for (int i = 0; i < 5000; ++i) {
        // The remainder picks the mesh and the quotient the material, so 20 kinds get 250 things
        // each: kind 13 is mesh 3 (Cylinder) with material 2 (Orb).
        const int kind = i % 20;
        engine::GameObject& go = world.CreateGameObject("Thing");
        // Scatters without random numbers, so every run draws the same field. 37 shares no factor
        // with 60, nor 53 with 120, so x takes each whole value from -30 to 29 and z each from 0
        // to 119; thing 1 lands at x -23, z 53. Places repeat every 120 things, so many overlap.
        const float x = static_cast<float>((i * 37) % 60) - 30.0f, z = static_cast<float>((i * 53) % 120);
        go.transform().SetPositionAndRotation({x, 0.5f, z}, engine::Quaternion::Euler(0, static_cast<float>(i % 360), 0));
        // The height follows i % 5, as the mesh does, so each mesh keeps one height: cubes 0.6,
        // cones 1.0.
        go.transform().SetLocalScale({0.6f, 0.6f + 0.1f * static_cast<float>(i % 5), 0.6f});
        auto r = go.AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Ref(meshes[kind % 5]);
        r->material = engine::Material::Ref(materials[kind / 5]);
        // 5000 / 125 gives the 40 shadows, all on cubes because 125 is a multiple of 5.
        if (i % 125 == 0) go.AddComponent<engine::BlobShadow>();
    }
}

// Gathering, culling, batching and counting the calls: the renderer's own CPU work per frame,
// without a GL driver.
void BM_StressSceneGather(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    engine::Screen::SetSize(540, 960);
    engine::World world(Settings(), &engine::DataLoader::Shared());
    auto render = engine::InstallRender(world);
    engine::CountingDevice device;
    render->SetDevice(&device);
    BuildStress(world);
    world.Step(1.0f / 60.0f);
    // Nothing moves between draws, so each iteration repeats the same work.
    for (auto _ : state) render->Draw();
    state.counters["draw_calls"] = render->lastFrame().drawCalls;
    state.counters["drawn"] = render->lastFrame().instances;
    state.counters["culled"] = render->lastFrame().culled;
}
BENCHMARK(BM_StressSceneGather)->Unit(benchmark::kMillisecond);

// A course of 2,000 cubes in 50 colours seen from a camera that moves along it: every instance
// carries its material, so the colours cost no calls, and each frame sorts them anew by distance
// (nearest first) as the camera passes.
void BM_ManyMaterialsSortedGather(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    engine::Screen::SetSize(540, 960);
    engine::World world(Settings(), &engine::DataLoader::Shared());
    auto render = engine::InstallRender(world);
    engine::CountingDevice device;
    render->SetDevice(&device);
    engine::GameObject& cam = world.CreateGameObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>()->farClipPlane = 400;
    std::vector<std::shared_ptr<const engine::Material>> materials;
    for (int m = 0; m < 50; ++m) {
        engine::MaterialValues v;
        // Red steps by 0.2 within a group of five and green by 0.1 between groups, so no two
        // colours match: material 37 gets red 0.4 and green 0.7.
        v.color = engine::Color(static_cast<float>(m % 5) / 5.0f, static_cast<float>(m / 5) / 10.0f, 0.5f);
        materials.push_back(std::make_shared<const engine::Material>("Colour" + std::to_string(m), v));
    }
    for (int i = 0; i < 2000; ++i) {
        engine::GameObject& go = world.CreateGameObject("Block");
        // Rows of eight, 1.5 apart, with 250 rows 1.2 apart, reaching z 298.8. Block 17 is column
        // 1 of row 2, at x -3.5, z 2.4.
        go.transform().SetPosition({static_cast<float>(i % 8) * 1.5f - 5.0f, 0.5f, static_cast<float>(i / 8) * 1.2f});
        auto r = go.AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Ref("Cube");
        // 7 shares no factor with 50, so 50 blocks in a row use all 50 colours and each colour
        // ends up on 40 cubes.
        r->material = {materials[static_cast<std::size_t>(i * 7 % 50)], "Colour"};
    }
    float z = -12.0f;
    for (auto _ : state) {
        // Half a metre per draw up to 250.5, then back to -12, which keeps part of the course
        // ahead of the camera. The counters below therefore depend on where the last draw left it.
        z = z > 250.0f ? -12.0f : z + 0.5f;
        cam.transform().SetPositionAndRotation({0, 8, z}, engine::Quaternion::Euler(22, 0, 0));
        render->Draw();
    }
    state.counters["draw_calls"] = render->lastFrame().drawCalls;
    state.counters["drawn"] = render->lastFrame().instances;
}
BENCHMARK(BM_ManyMaterialsSortedGather)->Unit(benchmark::kMillisecond);

// The demo scene's draw calls and interface work.
void BM_DemoSceneGather(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    engine::Screen::SetSize(540, 960);
    std::vector<std::string> problems;
    engine::ProjectSettings s;
    s.assetsDir = ASSETS_DIR;
    engine::LoadProjectSettings(std::string(ASSETS_DIR) + "/project.json", s, problems);
    engine::World world(s, &engine::DataLoader::Shared());
    auto physics = engine::InstallPhysics(world);  // the demo's floor and orb have colliders
    auto render = engine::InstallRender(world);
    auto ui = engine::InstallUi(world);
    engine::CountingDevice device;
    render->SetDevice(&device);
    // Returning before the loop keeps an empty world from being timed as the demo.
    if (!world.LoadSceneFileNow(std::string(ASSETS_DIR) + "/scenes/Demo.json")) {
        state.SkipWithError("the demo scene did not load");
        return;
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) render->Draw();
    state.counters["draw_calls"] = render->lastFrame().drawCalls;
    state.counters["drawn"] = render->lastFrame().instances;
}
BENCHMARK(BM_DemoSceneGather)->Unit(benchmark::kMillisecond);

// Whole frames of the stress scene in a real 540 x 960 window (run under xvfb-run where there is
// no display): fps, and the renderer's CPU time including the GL calls.
void BM_StressSceneWindowed(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    auto window = OpenBenchWindow(state);
    // OpenBenchWindow has already marked the run as skipped.
    if (!window) return;
    engine::Screen::SetSize(window->width(), window->height());
    engine::World world(Settings(), &engine::DataLoader::Shared());
    auto render = engine::InstallRender(world);
    render->SetDevice(&window->device());
    BuildStress(world);
    double cpu = 0.0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        // Read after the step and before Present, so time spent presenting stays out of the sum.
        cpu += render->lastFrame().cpuMs;
        window->Present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A mean over the frames: 900 ms summed over 300 frames gives 3 ms.
    state.counters["render_cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = render->lastFrame().drawCalls;
}
BENCHMARK(BM_StressSceneWindowed)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
