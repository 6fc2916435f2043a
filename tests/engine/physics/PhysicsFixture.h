#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"

// A scene world with physics installed and a few layers: "Default" (0), "Ignore Raycast" (2),
// "Ground" (8), "Enemy" (9), "Pickup" (10), "Player" (11). "Pickup" never touches "Player".
namespace physicstest {

class PhysicsTest : public scenetest::SceneTest {
public:
    void SetUp() override {
        SceneTest::SetUp();
        Restart();
    }
    void TearDown() override {
        physics.reset();  // before the world
        SceneTest::TearDown();
    }
    void Restart() {
        physics.reset();
        SceneTest::Restart();
        engine::ProjectSettings s = world->settings();
        s.layers[2] = "Ignore Raycast";
        s.layers[8] = "Ground";
        s.layers[9] = "Enemy";
        s.layers[10] = "Pickup";
        s.layers[11] = "Player";
        s.ignoredLayerPairs = {{10, 11}};
        world.reset();
        world = std::make_unique<engine::World>(s, &engine::DataLoader::Shared());
        physics = engine::InstallPhysics(*world);
    }

    // A root at `at` with a recorder labelled `name`, on `layer`.
    engine::GameObject& Object(const std::string& name, const engine::Vector3& at, int layer = 0) {
        scenetest::Recorder& r = Make(name);
        r.gameObject().transform().SetPosition(at);
        r.gameObject().SetLayer(layer);
        return r.gameObject();
    }
    // Colliders join the physics world inside AddComponent; set up, they join again at once
    // (else the next step would see the change and join them then, after later ones).
    template <class C>
    static C& Rejoined(C& collider) {
        collider.SetEnabled(false);
        collider.SetEnabled(true);
        return collider;
    }
    static engine::BoxCollider& Box(engine::GameObject& go, const engine::Vector3& size, bool trigger = false) {
        auto box = go.AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return Rejoined(*box);
    }
    static engine::SphereCollider& Ball(engine::GameObject& go, float radius, bool trigger = false) {
        auto ball = go.AddComponent<engine::SphereCollider>();
        ball->radius = radius;
        ball->isTrigger = trigger;
        return Rejoined(*ball);
    }
    static engine::Rigidbody& Body(engine::GameObject& go, bool kinematic) {
        auto rb = go.AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        return *rb;
    }
    // The contact callbacks heard since the last call, in order.
    static std::vector<std::string> Contacts() {
        std::vector<std::string> heard;
        for (const std::string& line : scenetest::TakeLog())
            if (line.find(":OnTrigger") != std::string::npos || line.find(":OnCollision") != std::string::npos)
                heard.push_back(line);
        return heard;
    }

    std::unique_ptr<engine::PhysicsSystem> physics;
};

} // namespace physicstest
