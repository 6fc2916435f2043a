/*
 * Checks the built-in meshes and the material loader on their own, then the render system through
 * a small world drawn on a device that only counts. The fixture installs the renderer and a main
 * camera, and the tests place objects in front of it. World::Step draws a frame and fills
 * lastFrame, while Gather builds a frame on request and returns its batches, shadows and lines for
 * a closer look. Several tests change the scene and gather again without a Step, so they rely on
 * Gather reading the present state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "TempDir.h"
#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

namespace {

using engine::Vector3;

// Every built-in shape is closed round the origin: each triangle's front faces outward, so that
// back-face culling never eats a visible side.
TEST(MeshTest, BuiltinShapesWindTheirFrontFacesOutward) {
    for (const std::string& name : engine::Mesh::BuiltinNames()) {
        const auto mesh = engine::Mesh::Builtin(name);
        ASSERT_TRUE(mesh) << name;
        // The loop below reads three indices at a time, so a count that isn't a multiple of three
        // would take it past the end.
        ASSERT_EQ(mesh->indices().size() % 3, 0u) << name;
        ASSERT_FALSE(mesh->indices().empty()) << name;
        int inward = 0;
        for (std::size_t i = 0; i < mesh->indices().size(); i += 3) {
            const Vector3 a = mesh->vertices()[mesh->indices()[i]].position;
            const Vector3 b = mesh->vertices()[mesh->indices()[i + 1]].position;
            const Vector3 c = mesh->vertices()[mesh->indices()[i + 2]].position;
            // The order of the corners decides where this normal points. With a = (0, 0.5, 0), b =
            // (0, 0.5, 1), c = (1, 0.5, 0) on a cube's top it is (0, 1, 0), and its dot product
            // with the triangle's middle is 0.5, so it counts as outward. With b and c swapped the
            // product is -0.5.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            // Flat shapes face their own normal; solid ones away from their centre.
            const Vector3 out = name == "Plane" ? Vector3::up : name == "Quad" ? Vector3::back : (a + b + c) / 3.0f;
            // A product of exactly zero, as a triangle without area gives, is not counted as
            // inward.
            if (Vector3::Dot(n, out) < 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << name;
    }
    EXPECT_FALSE(engine::Mesh::Builtin("Teapot"));
    EXPECT_NEAR(engine::Mesh::Builtin("Capsule")->boundsMax().y, 1.0f, 1e-5f);
    EXPECT_NEAR(engine::Mesh::Builtin("Sphere")->boundingRadius(), 0.5f, 1e-5f);
}

TEST(MaterialTest, LoadsRecordsAndRefusesBadOnesWithTheLoadersProblemLine) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/materials");
    // The stream is a temporary and closes at the end of the statement, so the whole file is on
    // disk before Load reads it.
    std::ofstream(dir.path() + "/materials/Gold.json") << R"({"kind": "material", "color": [1, 0.8, 0.1], "emission": [0.3, 0.2, 0]})";
    std::ofstream(dir.path() + "/materials/Bad.json") << R"({"kind": "material", "color": [2, 0, 0]})";
    std::vector<std::string> problems;
    const auto gold = engine::Material::Load(dir.path(), "Gold", problems);
    ASSERT_TRUE(gold);
    EXPECT_FLOAT_EQ(gold->color().g, 0.8f);
    EXPECT_FLOAT_EQ(gold->emission().r, 0.3f);
    EXPECT_FALSE(gold->unlit());
    EXPECT_FALSE(engine::Material::Load(dir.path(), "Bad", problems));
    // The list is shared by both loads, so a size of one also shows that reading Gold added no
    // problem.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Bad.json: $.color"), std::string::npos) << problems[0];
    EXPECT_FALSE(engine::Material::Load(dir.path(), "Missing", problems));
    // This path leads to the Gold.json that was just loaded, so the refusal must come from the
    // form of the name and not from a missing file.
    EXPECT_FALSE(engine::Material::Load(dir.path(), "../materials/Gold", problems)) << "names stay inside the folder";
    // The folder has no Default.json: the name stands for the built-in material.
    EXPECT_EQ(engine::Material::Load(dir.path(), "Default", problems), engine::Material::Default());
}

// A world with a camera at (0, 5, -10) looking along +z and slightly down, drawn on the counting
// device.
class RenderSystemTest : public ::testing::Test {
protected:
    // The screen size sets the centre at (270, 480), which the screen point test expects. The
    // device has to be set before a test steps the world, since without one nothing is gathered or
    // counted.
    void SetUp() override {
        engine::Debug::SetConsole(false);
        engine::Screen::SetSize(540, 960);
        render = engine::InstallRender(world);
        render->SetDevice(&device);
        engine::GameObject& cam = world.CreateGameObject("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPositionAndRotation({0, 5, -10}, engine::Quaternion::Euler(15, 0, 0));
        camera = cam.AddComponent<engine::Camera>().Get();
    }
    // The material's name also picks its values, and each call makes a new material. Tests that
    // need a shared one or other colours replace `material` on the returned renderer.
    engine::MeshRenderer& Renderer(const char* mesh, const char* material, Vector3 at, Vector3 scale = Vector3::one) {
        engine::GameObject& go = world.CreateGameObject(mesh);
        go.transform().SetPosition(at);
        go.transform().SetLocalScale(scale);
        auto r = go.AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Ref(mesh);
        r->material = {std::make_shared<const engine::Material>(material, Values(material)), material};
        return *r;
    }
    // Only "Glass" is see-through, with an alpha of 0.5. Any other name gets the default values
    // and lands among the opaque batches.
    static engine::MaterialValues Values(const std::string& name) {
        engine::MaterialValues v;
        if (name == "Glass") v.color.a = 0.5f;
        return v;
    }

    // The world is built with these tags, and SetUp gives the camera one of them, "MainCamera".
    static engine::ProjectSettings Settings() {
        engine::ProjectSettings s;
        s.tags = {"Untagged", "MainCamera"};
        return s;
    }

    // Members are destroyed in reverse order, so the render system goes before the device and the
    // world it was given. Keep it declared after them.
    engine::World world{Settings()};
    engine::CountingDevice device;
    std::unique_ptr<engine::RenderSystem> render;
    engine::Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, RenderersSharingMeshAndMaterialAreOneDrawCall) {
    // Materials are shared assets: the same pointer means the same batch.
    auto stone = std::make_shared<const engine::Material>("Stone", engine::MaterialValues{});
    for (int i = 0; i < 300; ++i) {
        // Makes 200 cubes and 100 spheres in rows of ten, with x from -1.5 to 1.2 and z from 10 to
        // 24.5. All are in the camera's view, so none is missing from the 301 instances counted
        // below.
        engine::MeshRenderer& r = Renderer(i % 3 == 0 ? "Cube" : i % 3 == 1 ? "Sphere" : "Cube", "x",
                                           {static_cast<float>(i % 10) * 0.3f - 1.5f, 0, 10.0f + static_cast<float>(i / 10) * 0.5f});
        r.material = {stone, "Stone"};
    }
    Renderer("Cube", "Glass", {0, 0, 5});
    world.Step(1.0f / 60.0f);
    const engine::RenderFrame& frame = render->Gather();
    std::size_t opaque = 0;
    // A frame may hold batches without instances, so only those with something to draw are
    // counted.
    for (const auto& b : frame.opaque) opaque += b.instances.empty() ? 0 : 1;
    EXPECT_EQ(opaque, 2u);  // cubes and spheres of stone
    ASSERT_EQ(frame.transparent.size(), 1u);
    EXPECT_EQ(render->lastFrame().instances, 301);
    EXPECT_EQ(render->lastFrame().drawCalls, 1 + 2 + 1);  // sky, two opaque batches, the glass
}

TEST_F(RenderSystemTest, OneMeshInManyMaterialsIsOneCallEachInstanceInItsOwnColourNearestFirst) {
    // Opaque: three colours of cube at 30, 10 and 20 m; see-through: two glass cubes at 8 and 16 m.
    struct Case {
        const char* material;
        float z;
        engine::Color color;
        bool unlit;
    };
    const Case cases[] = {{"Red", 30, {1, 0, 0, 1}, false},     {"Green", 10, {0, 1, 0, 1}, true},
                          {"Blue", 20, {0, 0, 1, 1}, false},    {"GlassNear", 8, {1, 1, 1, 0.5f}, false},
                          {"GlassFar", 16, {0, 1, 1, 0.25f}, false}};
    for (const Case& c : cases) {
        engine::MaterialValues v;
        v.color = c.color;
        v.unlit = c.unlit;
        // Each cube gets a material object of its own, so sharing a draw call can't come from
        // sharing a pointer.
        Renderer("Cube", "x", {0, 0, c.z}).material = {std::make_shared<const engine::Material>(c.material, v), c.material};
    }
    world.Step(1.0f / 60.0f);
    const engine::RenderFrame& frame = render->Gather();
    // Keeps pointers into the frame's own batches. They are used before anything gathers again,
    // which could change what they point to.
    const auto drawn = [](const std::vector<engine::DrawBatch>& batches) {
        std::vector<const engine::DrawBatch*> out;
        for (const auto& b : batches)
            if (!b.instances.empty()) out.push_back(&b);
        return out;
    };
    const auto opaque = drawn(frame.opaque), glass = drawn(frame.transparent);
    // The green cube is unlit and the other two are lit, yet all three share one batch: the flag
    // travels with the instance.
    ASSERT_EQ(opaque.size(), 1u);
    ASSERT_EQ(glass.size(), 1u);
    EXPECT_EQ(render->lastFrame().drawCalls, 1 + 1 + 1);  // sky, the cubes, the glass
    // Each instance carries its own material; opaque nearest first, see-through farthest first.
    const int opaqueOrder[] = {1, 2, 0}, glassOrder[] = {4, 3};
    // The orders are indices into `cases`: 1, 2, 0 are the cubes at 10, 20 and 30 m, and 4, 3 the
    // glass at 16 and 8 m. The size check must stop the lambda before it reads instances that
    // aren't there.
    const auto check = [&](const engine::DrawBatch& b, std::span<const int> order) {
        ASSERT_EQ(b.instances.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Case& c = cases[order[i]];
            const engine::InstanceData& d = b.instances[i];
            SCOPED_TRACE(c.material);
            // Element 14 of the model matrix is the z of the position. The fourth channel of the
            // emission, checked below, carries the unlit flag.
            EXPECT_FLOAT_EQ(d.model[14], c.z);
            EXPECT_FLOAT_EQ(d.color[0], c.color.r);
            EXPECT_FLOAT_EQ(d.color[1], c.color.g);
            EXPECT_FLOAT_EQ(d.color[2], c.color.b);
            EXPECT_FLOAT_EQ(d.color[3], c.color.a);
            EXPECT_FLOAT_EQ(d.emission[3], c.unlit ? 1.0f : 0.0f);
        }
    };
    check(*opaque[0], opaqueOrder);
    check(*glass[0], glassOrder);
}

// The camera keeps its focus in sight: the focus's own renderers go apart (drawn over their
// silhouette); what stands on the sight line to it thins, and so does what comes close to the
// camera, the closer the more; floors and walls (wider than the largest thinned) never do, nor
// what stands beside the line or at the focus itself.
TEST_F(RenderSystemTest, WhatStandsBetweenTheCameraAndItsFocusThinsAndTheFocusShowsThrough) {
    // The focus itself has no renderer. Its body is a child, so the test also shows that renderers
    // below the focus count as its own.
    engine::GameObject& hero = world.CreateGameObject("Hero");
    hero.transform().SetPosition({0, 0, 10});
    engine::MeshRenderer& body = Renderer("Capsule", "hero", {0, 1, 10});
    body.transform().SetParent(&hero.transform(), true);
    camera->focus = &hero.transform();
    // The last case is about 1.87 m from the camera at (0, 5, -10), well within these 3 m.
    camera->nearFade = 3.0f;
    struct Case {
        const char* name;
        Vector3 at, scale;
        bool thinned;
    } cases[] = {
        {"on the sight line", {0, 3, 3}, {1, 1, 1}, true},
        {"beside the line", {4, 3, 3}, {1, 1, 1}, false},
        {"beyond the focus", {0, 1, 14}, {1, 1, 1}, false},
        {"a foe it fights, ahead of it", {0, 1, 10.8f}, {0.6f, 2, 0.6f}, false},
        {"a floor across the line", {0, 3.2f, 4}, {30, 0.2f, 30}, false},
        {"close to the camera", {0.3f, 4.6f, -8.2f}, {0.5f, 0.5f, 0.5f}, true},
    };
    for (const Case& c : cases) Renderer("Cube", c.name, c.at, c.scale);
    world.Step(1.0f / 60.0f);
    const engine::RenderFrame& frame = render->Gather();
    // Finds an instance by its position, elements 12 to 14 of the model matrix, and returns the
    // thinning kept in the fourth number of its normal scale. It gives 0 when no thinned batch
    // holds that position, so the cases must stand at different places.
    const auto thinnedAt = [&](const Vector3& at) -> float {
        for (const auto& b : frame.thinned)
            for (const auto& d : b.instances)
                if (Vector3(d.model[12], d.model[13], d.model[14]) == at) return d.normalScale[3];
        return 0.0f;
    };
    for (const Case& c : cases) EXPECT_EQ(thinnedAt(c.at) > 0.0f, c.thinned) << c.name;
    EXPECT_GT(thinnedAt({0.3f, 4.6f, -8.2f}), 0.3f) << "near the camera, well thinned";
    std::size_t focusInstances = 0;
    for (const auto& b : frame.focus) focusInstances += b.instances.size();
    EXPECT_EQ(focusInstances, 1u) << "the hero's own body";
    EXPECT_TRUE(frame.params.silhouette);
    camera->focus = nullptr;
    const engine::RenderFrame& plain = render->Gather();
    EXPECT_FALSE(plain.params.silhouette) << "no focus: no silhouette";
    for (const auto& b : plain.focus) EXPECT_TRUE(b.instances.empty());
    // The lambda still reads the first `frame` reference, so this check depends on the second
    // Gather having refilled that same frame.
    EXPECT_EQ(thinnedAt({0, 3, 3}), 0.0f) << "nor a sight line to keep clear";
}

TEST_F(RenderSystemTest, OnlyEnabledRenderersInViewAreDrawn) {
    engine::MeshRenderer& inView = Renderer("Cube", "a", {0, 0, 10});
    Renderer("Cube", "b", {0, 0, -30});   // behind the camera
    Renderer("Cube", "c", {400, 0, 10});  // far off to the side
    engine::MeshRenderer& off = Renderer("Cube", "d", {1, 0, 10});
    off.SetEnabled(false);
    world.Step(1.0f / 60.0f);
    // One cube is drawn and two are culled. The disabled one appears in neither count, because it
    // drops out before the view is tested.
    EXPECT_EQ(render->lastFrame().instances, 1);
    EXPECT_EQ(render->lastFrame().culled, 2);
    inView.gameObject().SetActive(false);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(render->lastFrame().instances, 0);
    render->SetDevice(nullptr);  // headless: nothing is gathered or counted
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(render->lastFrame().instances, 0);
}

TEST_F(RenderSystemTest, ABlobShadowLiesOnTheHighestReceiverBelowAndFadesWithHeight) {
    Renderer("Cube", "floor", {0, -0.5f, 10}, {10, 1, 10});  // top at y = 0
    Renderer("Cube", "step", {3, 0.5f, 10}, {2, 1, 2});      // a box whose top is at y = 1
    engine::GameObject& actor = world.CreateGameObject("Actor");
    actor.transform().SetPosition({0, 0, 10});
    auto shadow = actor.AddComponent<engine::BlobShadow>();
    // The body hangs 1 m above the actor and moves with it, so it is near the shadow's start at
    // each place tried below.
    engine::GameObject& body = world.CreateGameObject("Body", &actor.transform());
    body.AddComponent<engine::MeshRenderer>();  // its own body (around its position) is no ground
    body.transform().SetLocalPosition({0, 1, 0});
    world.Step(1.0f / 60.0f);
    const auto& shadows = render->Gather().shadows;
    ASSERT_EQ(shadows.size(), 1u);
    // The shadow lies 0.02 above the surface it falls on: 0.02 over the floor here, and 1.02 over
    // the step, whose top is at y = 1. At no height above the floor it keeps the component's full
    // opacity.
    EXPECT_NEAR(shadows[0].y, 0.02f, 1e-4f);
    EXPECT_NEAR(shadows[0].opacity, shadow->opacity, 1e-5f);
    // x = 3 is inside the step's range of 2 to 4, so both the step and the floor are below, and
    // the higher one must win.
    actor.transform().SetPosition({3, 4, 10});  // above the step, 3 m up: fainter and wider
    const auto& raised = render->Gather().shadows;
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NEAR(raised[0].y, 1.02f, 1e-4f);
    EXPECT_LT(raised[0].opacity, shadow->opacity);
    EXPECT_GT(raised[0].radius, shadow->radius);
    actor.transform().SetPosition({0, 40, 10});  // beyond maxDistance
    EXPECT_TRUE(render->Gather().shadows.empty());
}

TEST_F(RenderSystemTest, DebugOutlinesShowTheCollidersOnlyWhenAskedFor) {
    // The collider types are registered before the first AddComponent that uses one. The world is
    // never stepped here, so the outlines must come from the components and transforms as they
    // stand.
    engine::RegisterPhysicsTypes();
    engine::GameObject& crate = world.CreateGameObject("Crate");
    crate.transform().SetPosition({0, 1, 10});
    crate.AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    engine::GameObject& orb = world.CreateGameObject("Orb");
    orb.AddComponent<engine::SphereCollider>()->isTrigger = true;
    EXPECT_TRUE(render->Gather().lines.empty());
    render->SetDebugDraw(true);
    const auto& lines = render->Gather().lines;
    // Each line takes two points, and each circle has 24 lines: 2 * (12 + 72) = 168 points.
    ASSERT_EQ(lines.size(), 2u * (12 + 3 * 24));  // a box's 12 edges, a ball's three circles
    EXPECT_NEAR(lines[0].y, 0.0f, 1e-5f) << "the box's lowest corner, 1 m below its centre";
    orb.SetActive(false);
    EXPECT_EQ(render->Gather().lines.size(), 2u * 12);
}

TEST_F(RenderSystemTest, ScreenPointsAndRaysAgree) {
    const Vector3 point{2, 1, 12};
    const Vector3 screen = camera->WorldToScreenPoint(point);
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_GT(screen.x, 270.0f) << "right of centre";
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    // Both directions have length 1, so a dot product of 1 means that the ray through the
    // projected pixel leads back to the point.
    const Vector3 toPoint = (point - ray.origin).Normalized();
    EXPECT_NEAR(Vector3::Dot(toPoint, ray.direction), 1.0f, 1e-4f);
    // A point straight ahead must land on the middle of the 540 by 960 screen, with its distance
    // along the view, 5 m, as z.
    const Vector3 centre = camera->WorldToScreenPoint(camera->transform().position() + camera->transform().forward() * 5.0f);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
}

} // namespace
