#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class RigidbodyTest : public physicstest::PhysicsTest {};

// However code puts a body and a collider together, the collider moves with the body: a dynamic
// box one metre up falls.
TEST_F(RigidbodyTest, ABodyTakesItsCollidersInEitherOrder) {
    struct Case {
        const char* name;
        // Builds under `root` and returns the object that holds the collider.
        std::function<GameObject&(RigidbodyTest&, GameObject& root)> build;
    };
    const Case cases[] = {
        {"the body first",
         [](RigidbodyTest& t, GameObject& root) -> GameObject& {
             t.Body(root, false);
             t.Box(root, {1, 1, 1});
             return root;
         }},
        {"the collider first",
         [](RigidbodyTest& t, GameObject& root) -> GameObject& {
             t.Box(root, {1, 1, 1});
             t.Body(root, false);
             return root;
         }},
        {"a child's collider first, then the body on the parent",
         [](RigidbodyTest& t, GameObject& root) -> GameObject& {
             GameObject& child = t.Object("child", {0, 1, 0});
             child.transform().SetParent(&root.transform());
             t.Box(child, {1, 1, 1});
             t.Body(root, false);
             return child;
         }},
        {"the collider first, on an object already inside another body",
         [](RigidbodyTest& t, GameObject& root) -> GameObject& {
             // The box is added while the only body above it is the outer one, so the root's body,
             // added last, has to take the collider over from it.
             GameObject& outer = t.Object("outer", {50, 1, 0});
             t.Body(outer, true);
             root.transform().SetParent(&outer.transform());
             t.Box(root, {1, 1, 1});
             t.Body(root, false);
             return root;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over, since bodies left from an earlier one would add to the count of
        // one expected below.
        Restart();
        GameObject& root = Object("root", {0, 1, 0});
        GameObject& holder = c.build(*this, root);
        const auto body = root.GetComponent<engine::Rigidbody>();
        EXPECT_EQ(holder.GetComponent<engine::BoxCollider>()->attachedRigidbody(), body.Get());
        // Read after the build, which may have put the root under another object.
        const float startY = root.transform().position().y;
        for (int frame = 0; frame < 10; ++frame) Step();
        EXPECT_LT(root.transform().position().y, startY - 0.1f) << "the body falls with its collider";
        // The last case has two Rigidbody components, but the outer one ends up without a
        // collider, so one body is still the right count.
        EXPECT_EQ(physics->report().bodies, 1u) << "a body left without colliders has none in the physics world";
    }
}

// A body without gravity keeps its height, whether its collider came before or after it (a body
// rebuilt for a new collider must not take the world's gravity back) and with none at all.
TEST_F(RigidbodyTest, ABodyWithoutGravityStaysWhereItIs) {
    struct Case {
        const char* name;
        bool colliderFirst;
        bool collider;
    } cases[] = {{"the body first", false, true}, {"the collider first", true, true}, {"no collider", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameObject& drifter = Object("drifter", {0, 5, 0});
        if (c.colliderFirst) Box(drifter, {1, 1, 1});
        engine::Rigidbody& body = Body(drifter, false);
        body.useGravity = false;
        if (c.collider && !c.colliderFirst) Box(drifter, {1, 1, 1});
        for (int frame = 0; frame < 30; ++frame) Step();
        EXPECT_NEAR(drifter.transform().position().y, 5.0f, 1e-3f);
        EXPECT_NEAR(body.velocity().y, 0.0f, 1e-3f);
    }
}

// A body at rest falls asleep; woken, it is awake again and falls once its floor goes.
TEST_F(RigidbodyTest, ASleepingBodyWakesWhenAsked) {
    GameObject& floor = Object("floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    GameObject& crate = Object("crate", {0, 0.5f, 0});
    Box(crate, {1, 1, 1});
    engine::Rigidbody& body = Body(crate, false);
    for (int frame = 0; frame < 240 && !body.IsSleeping(); ++frame) Step();
    ASSERT_TRUE(body.IsSleeping()) << "at rest for seconds";
    floor.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Step();
    EXPECT_TRUE(body.IsSleeping()) << "nothing woke it";
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    for (int frame = 0; frame < 30; ++frame) Step();
    EXPECT_LT(crate.transform().position().y, 0.0f) << "awake, it falls";
}

} // namespace
