/*
 * Checks the transform tree: how local values combine into world values, how moving between
 * parents converts them, how a look direction becomes a rotation, and how a parent keeps its
 * children in order. Tables of cases build a small hierarchy, compare it with hand-worked vectors
 * and destroy it again before the next case. Destruction is deferred, so a test must call
 * RunDestruction or step the world before the objects are really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/TemplateStore.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    // Compares by distance, so the tolerance bounds the whole vector and not each component;
    // rotated values carry rounding error and need not land exactly on values such as (1, 0, 0).
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class TransformTest : public scenetest::SceneTest {
protected:
    // Members left out of a braced list keep these defaults, so {{1, 2, 3}} is a pure offset with
    // no turn and unit scale.
    struct Pose {
        Vector3 position = Vector3::zero;
        Vector3 euler = Vector3::zero;
        Vector3 scale = Vector3::one;
    };
    Transform& MakeAt(const std::string& name, const Pose& local, Transform* parent = nullptr) {
        Transform& t = world->CreateGameObject(name, parent).transform();
        t.SetLocalPosition(local.position);
        t.SetLocalEulerAngles(local.euler);
        t.SetLocalScale(local.scale);
        return t;
    }
};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    const Pose none{};
    struct Case {
        const char* name;
        Pose grand, parent, child;  // local values, each under the one before
        Vector3 position, forward, lossyScale;
    };
    // An offset is scaled, then turned, then moved by the parent above. In "turns compose" (0, 0,
    // 1) doubles to (0, 0, 2), a yaw of 90 makes it (2, 0, 0), and the parent's (0, 1, 0) gives
    // (2, 1, 0); two yaws of 90 face backward. In "three levels" the child stands at (1, 0, 2)
    // within the grandparent, the yaw of -90 turns that to (-2, 0, 1), and adding (10, 0, 0) gives
    // (8, 0, 1).
    const std::vector<Case> cases = {
        {"offsets add", none, {{1, 2, 3}}, {{0, 0, 1}}, {1, 2, 4}, {0, 0, 1}, {1, 1, 1}},
        {"a parent's yaw turns the child's offset", none, {{0, 0, 0}, {0, 90, 0}}, {{0, 0, 1}}, {1, 0, 0}, {1, 0, 0}, {1, 1, 1}},
        {"a parent's pitch tilts forward down", none, {{0, 5, 0}, {90, 0, 0}}, {{0, 0, 2}}, {0, 3, 0}, {0, -1, 0}, {1, 1, 1}},
        {"a parent's roll lifts +x", none, {{0, 0, 0}, {0, 0, 90}}, {{1, 0, 0}}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}},
        {"a parent's scale stretches the offset, not the turn", none, {{0, 0, 0}, {0, 0, 0}, {2, 3, 4}}, {{1, 1, 1}},
         {2, 3, 4}, {0, 0, 1}, {2, 3, 4}},
        {"turns compose", none, {{0, 1, 0}, {0, 90, 0}, {2, 2, 2}}, {{0, 0, 1}, {0, 90, 0}}, {2, 1, 0}, {0, 0, -1}, {2, 2, 2}},
        {"three levels", {{10, 0, 0}, {0, -90, 0}}, {{0, 0, 2}}, {{1, 0, 0}, {0, 0, 0}, {1, 1, 0.5f}}, {8, 0, 1},
         {-1, 0, 0}, {1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& grand = MakeAt("grand", c.grand);
        Transform& parent = MakeAt("parent", c.parent, &grand);
        Transform& child = MakeAt("child", c.child, &parent);
        EXPECT_TRUE(Near(child.position(), c.position));
        EXPECT_TRUE(Near(child.forward(), c.forward));
        EXPECT_TRUE(Near(child.lossyScale(), c.lossyScale));
        EXPECT_TRUE(Near(parent.InverseTransformPoint(child.position()), child.localPosition()));

        // Setting world values through the chain must land exactly there.
        const Vector3 target{7, -8, 9};
        const Quaternion turn = Quaternion::Euler(10, 45, 0);
        child.SetPositionAndRotation(target, turn);
        EXPECT_TRUE(Near(child.position(), target));
        EXPECT_LT(Quaternion::Angle(child.rotation(), turn), 0.01f);
        // The children go with the topmost object, and running destruction here clears them before
        // the next case builds a hierarchy with the same names.
        world->Destroy(&grand.gameObject());
        world->RunDestruction();
    }
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    struct Case {
        bool keepWorld;
        Vector3 position, forward, lossyScale;  // while under the new parent
    };
    // The parent stands at (0, 0, 5) with a yaw of 90 and a scale of 2. Keeping local values, the
    // child's (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and ends at (0, 0, 3); keeping
    // world values, it does not move.
    const std::vector<Case> cases = {
        {true, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}},
        {false, {0, 0, 3}, {1, 0, 0}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepWorld ? "keepWorld" : "keep local");
        Transform& parent = MakeAt("parent", {{0, 0, 5}, {0, 90, 0}, {2, 2, 2}});
        Transform& child = MakeAt("child", {{1, 0, 0}});

        child.SetParent(&parent, c.keepWorld);
        ASSERT_EQ(child.parent(), &parent);
        ASSERT_EQ(parent.childCount(), 1u);
        EXPECT_TRUE(Near(child.position(), c.position));
        EXPECT_TRUE(Near(child.forward(), c.forward));
        EXPECT_TRUE(Near(child.lossyScale(), c.lossyScale));

        // Without keepWorld the local position carries over unchanged, and for a root that is its
        // world position: from (0, 0, 3) the child jumps back to (1, 0, 0).
        const Vector3 worldBefore = child.position();
        const Vector3 localBefore = child.localPosition();
        child.SetParent(nullptr, c.keepWorld);
        EXPECT_EQ(child.parent(), nullptr);
        EXPECT_EQ(parent.childCount(), 0u);
        EXPECT_TRUE(Near(child.position(), c.keepWorld ? worldBefore : localBefore)) << "back to a root";
        world->Destroy(&parent.gameObject());
        world->Destroy(&child.gameObject());
        world->RunDestruction();
    }
}

TEST_F(TransformTest, LookAtTurnsForwardTowardThePoint) {
    struct Case {
        const char* name;
        Pose parent;  // the looker sits at the parent's origin
        Vector3 target, worldUp, forward;
        Vector3 up;  // zero: not checked (forward is not square to worldUp)
    };
    // The expected forward is the normalised way from looker to target: in "aside and ahead" (4,
    // 0, 5) - (1, 0, 1) is (3, 0, 4), of length 5, hence (0.6, 0, 0.8). A target at the looker's
    // own position gives no direction, and the yaw of 30 inherited from the parent must survive.
    const std::vector<Case> cases = {
        {"straight ahead", {}, {0, 0, 10}, Vector3::up, {0, 0, 1}, {0, 1, 0}},
        {"aside and ahead", {{1, 0, 1}}, {4, 0, 5}, Vector3::up, {0.6f, 0, 0.8f}, {0, 1, 0}},
        {"behind, under a turned parent", {{0, 0, 0}, {0, 90, 0}}, {0, 0, -3}, Vector3::up, {0, 0, -1}, {0, 1, 0}},
        {"down and ahead", {}, {0, -1, 1}, Vector3::up, {0, -0.70710678f, 0.70710678f}, {}},
        {"straight up, along worldUp", {}, {0, 10, 0}, Vector3::up, {0, 1, 0}, {}},
        {"another up", {}, {0, 0, 5}, Vector3::right, {0, 0, 1}, {1, 0, 0}},
        {"its own position: unchanged", {{2, 0, 0}, {0, 30, 0}}, {2, 0, 0}, Vector3::up,
         Quaternion::Euler(0, 30, 0) * Vector3::forward, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = MakeAt("parent", c.parent);
        Transform& looker = MakeAt("looker", {}, &parent);
        looker.LookAt(c.target, c.worldUp);
        EXPECT_TRUE(Near(looker.forward(), c.forward));
        if (c.up != Vector3::zero) {
            EXPECT_TRUE(Near(looker.up(), c.up));
        }
        // This also holds where worldUp runs along forward and cannot fix the roll: the result
        // must still be a proper rotation, whichever up it picks.
        EXPECT_NEAR(Vector3::Dot(looker.up(), looker.forward()), 0.0f, 1e-4f);
        world->Destroy(&parent.gameObject());
        world->RunDestruction();
    }
}

TEST_F(TransformTest, SetParentRefusesLoopsAndMixingTemplatesWithTheScene) {
    Write("templates/T.json", R"({"kind": "template", "objects": [{"name": "T"}]})");
    std::vector<std::string> problems;
    GameObject* tmpl = world->templates().Find("T", problems);
    ASSERT_TRUE(tmpl);
    Transform& a = MakeAt("a", {{1, 0, 0}});
    Transform& b = MakeAt("b", {}, &a);
    Transform& c = MakeAt("c", {}, &b);

    struct Case {
        const char* name;
        Transform& child;
        Transform* parent;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"under its own grandchild", a, &c, "cannot loop"},
        {"under its own child", a, &b, "cannot loop"},
        {"under itself", b, &b, "cannot loop"},
        {"a scene object under a template", a, &tmpl->transform(), "not both templates"},
        {"a template under a scene object", tmpl->transform(), &c, "not both templates"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // An earlier case logs the same text, so without clearing, a case that logged nothing
        // could still pass.
        engine::Debug::Clear();
        Transform* const before = k.child.parent();
        const Vector3 position = k.child.position();
        k.child.SetParent(k.parent);
        EXPECT_EQ(k.child.parent(), before);
        EXPECT_TRUE(Near(k.child.position(), position));
        EXPECT_TRUE(engine::Debug::Contains(k.logged));
    }
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(a.childCount(), 1u);
    EXPECT_EQ(b.childCount(), 1u);
    EXPECT_EQ(c.childCount(), 0u);
    EXPECT_EQ(tmpl->transform().childCount(), 0u);
}

} // namespace

// Children that go leave gaps the parent closes lazily: whatever is read in between sees the
// siblings in order, each at its own index.
TEST_F(TransformTest, SiblingsKeepTheirOrderAndIndexAsChildrenGoAndCome) {
    Transform& parent = MakeAt("parent", {});
    Transform& elsewhere = MakeAt("elsewhere", {});
    std::vector<Transform*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(&MakeAt("c" + std::to_string(i), {}, &parent));
    auto names = [&] {
        std::string out;
        for (std::size_t i = 0; i < parent.childCount(); ++i) {
            const Transform& child = parent.GetChild(i);
            EXPECT_EQ(child.GetSiblingIndex(), i) << child.gameObject().name();
            out += child.gameObject().name() + " ";
        }
        return out;
    };

    world->Destroy(&kids[1]->gameObject());
    world->Destroy(&kids[3]->gameObject());
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(parent.childCount(), 4u) << "counted before the gaps close";
    EXPECT_EQ(names(), "c0 c2 c4 c5 ");
    kids[4]->SetParent(&elsewhere);
    kids[0]->SetParent(&elsewhere);
    // With c4 and c0 gone, c2 and c5 remain, so c5 has moved from index 3 to 1; asking it
    // directly, before another read by index, checks that a late closing of gaps is not visible
    // here either.
    EXPECT_EQ(kids[5]->GetSiblingIndex(), 1u);
    // Coming back counts as a new arrival: c0 goes behind c5 and does not regain its former first
    // place.
    kids[0]->SetParent(&parent);
    MakeAt("c6", {}, &parent);
    EXPECT_EQ(names(), "c2 c5 c0 c6 ");
    EXPECT_EQ(parent.Find("c6"), &parent.GetChild(3));
    EXPECT_EQ(elsewhere.childCount(), 1u);
    world->Destroy(&parent.gameObject());
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(kids[4]->parent(), &elsewhere) << "a child moved away stays when its old parent goes";
}
