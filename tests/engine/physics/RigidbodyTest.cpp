/*
 * Checks that a rigid body takes over its colliders whatever the order in which the two are added,
 * on one object or across parent and child. A table of build functions sets up each arrangement
 * under a new root. The test then compares the collider's attached body with the root's, steps the
 * simulation and expects the root to have dropped.
 */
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

} // namespace
