/*
 * Bakes a navigation mesh from physics boxes in a small world and checks the agents and queries
 * that use it. The fixture builds a floor and a wall, bakes them, and lets each test place its own
 * agents. Movement happens in Step, so tests give an agent a goal or switch it off, step, and
 * watch its transform. The final test needs no mesh: it loads scene text with bad surface settings
 * and checks the messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/DataLoader.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsFixture.h"

namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshHit;
using engine::Vector3;

// A 20 m floor with a wall across its middle (x = 0, from z = -4 to 4), baked.
class NavigationTest : public physicstest::PhysicsTest {
protected:
    // The base comes first because it provides the world. The boxes must exist before the bake,
    // which turns them into the mesh.
    void SetUp() override {
        PhysicsTest::SetUp();
        navigation = engine::InstallNavigation(*world);
        // One metre thick and centred at -0.5, so the walkable top lies at y = 0, the height the
        // tests expect.
        Box(Object("floor", {0, -0.5f, 0}, 8), {20, 1, 20});
        Box(Object("wall", {0, 1, 0}, 8), {1, 2, 8});
        surface = Object("surface", {}).AddComponent<engine::NavMeshSurface>().Get();
        navigation->Bake(surface);
    }
    void TearDown() override {
        // Released before the base tears down, while the world it was installed in is still there.
        navigation.reset();
        PhysicsTest::TearDown();
    }
    NavMeshAgent& Agent(const Vector3& at) {
        auto& go = Object("agent", at);
        return *go.AddComponent<NavMeshAgent>();
    }
    std::unique_ptr<engine::NavigationSystem> navigation;
    engine::NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationTest, AnAgentWalksRoundTheWallAndStopsWithinItsStoppingDistance) {
    ASSERT_GT(navigation->report().polygons, 0);
    NavMeshAgent& agent = Agent({-6, 0, 0});
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    float widest = 0;
    // Runs until the path is finished and the agent has nearly stopped. The limit of 600 steps
    // keeps an agent that never arrives from hanging the test.
    for (int i = 0; i < 600 && (agent.hasPath() || agent.velocity().magnitude() > 0.05f); ++i) {
        Step();
        const Vector3 p = agent.transform().position();
        widest = std::max(widest, std::fabs(p.z));
        // The wall reaches 0.5 to each side of x = 0. Adding the radius checks the agent's body
        // and not just its centre.
        EXPECT_FALSE(std::fabs(p.x) < 0.5f + agent.radius && std::fabs(p.z) < 4.0f) << "inside the wall at frame " << i;
    }
    EXPECT_GT(widest, 4.0f);  // went round
    // The stopping distance plus 0.3 of slack for where the agent comes to rest.
    EXPECT_LT(Vector3::Distance(agent.transform().position(), {6, 0, 0}), 0.5f + 0.3f);
    EXPECT_NEAR(agent.remainingDistance(), 0.0f, 0.5f);
}

TEST_F(NavigationTest, SamplePositionFindsTheMeshWithinItsDistanceOnly) {
    NavMeshHit hit;
    // The point is 0.5 above the floor, inside the limit of 1. The point at height 3 is out of
    // reach for 1 but found with 3.5.
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0.5f, 3}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_LT(hit.distance, 1.0f);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 3, 3}, hit, 1.0f));  // high above
    EXPECT_TRUE(NavMesh::SamplePosition({3, 3, 3}, hit, 3.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 2.1f, 0}, hit, 0.5f));  // on the wall: too narrow to walk
}

// Off, the object flies on a kinematic body's arc; on again, it stands on the mesh where it landed.
TEST_F(NavigationTest, AnAgentSwitchedOffFliesAndIsPutBackOnTheMeshWhenOn) {
    NavMeshAgent& agent = Agent({-6, 0, -6});
    Body(agent.gameObject(), true);
    Ball(agent.gameObject(), 0.5f);
    // Switched off before the flight, so that the body alone moves the object.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    auto body = agent.gameObject().GetComponent<engine::Rigidbody>();
    // Rising at 8 against a pull of 20, the arc peaks near 8 * 8 / 40 = 1.6 and lasts about 0.8
    // seconds. At 3 sideways that is roughly 2.4, from x = -6 to about -3.6, which the limits
    // below allow for.
    Vector3 velocity(3, 8, 0);
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        velocity.y -= 20.0f / 60.0f;
        body->MovePosition(agent.transform().position() + velocity / 60.0f);
        Step();
        highest = std::max(highest, agent.transform().position().y);
        // The falling check matters: the first steps are also below 0.2, and without it the loop
        // would end right after take-off.
        if (agent.transform().position().y < 0.2f && velocity.y < 0) break;
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_GT(agent.transform().position().x, -4.0f);
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
    // Being on the mesh again must also mean that the agent can be given a new goal.
    EXPECT_TRUE(agent.SetDestination({-6, 0, 6}));
}

TEST_F(NavigationTest, NothingWalkableBakesNothingAndAgentsAreQuietlyOff) {
    // Neither the floor nor the wall counts under this mask, so the second bake replaces the
    // fixture's mesh with an empty one.
    surface->layers = engine::LayerMask::GetMask({"Enemy"});
    navigation->Bake(surface);
    // Cleared after the bake, so the empty log demanded at the end concerns the agent's calls and
    // steps alone.
    engine::Debug::Clear();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    EXPECT_EQ(navigation->report().polygons, 0);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({6, 0, 0}));
    EXPECT_FALSE(agent.Warp({1, 0, 1}));
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_TRUE(engine::Debug::Lines().empty());
}

TEST(NavigationDataTest, SettingsOutOfRangeAreRefusedWithTheirPath) {
    engine::World world({}, &engine::DataLoader::Shared());
    // The component type must be known before the text is loaded, or the loader could not check
    // its fields.
    engine::RegisterNavigationTypes();
    // The limit for agentClimb follows agentHeight: with a height of 1, a climb of 1.5 is refused
    // and the message names 1 as the upper end.
    struct Case {
        std::string fields, expected;
    } cases[] = {
        {R"("agentSlope": 90)", "$.objects[0].components[0].agentSlope: a number from 0 to 89 expected, not 90"},
        {R"("agentHeight": 1, "agentClimb": 1.5)", "$.objects[0].components[0].agentClimb: a number from 0 to 1 expected, not 1.5"},
        {R"("cellSize": 0)", "$.objects[0].components[0].cellSize: a number from 0.05 to 5 expected, not 0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        engine::DataLoader::LoadText(world, R"({"kind": "scene", "objects": [{"name": "S", "components": [{"type": "NavMeshSurface", )" +
                                                c.fields + "}]}]}",
                                     "s.json", engine::FileKind::Scene, problems);
        // One bad field must give exactly one message, without others following from it.
        ASSERT_EQ(problems.size(), 1u) << c.fields;
        // Compares the beginning only, so the message may carry more text after the expected part.
        EXPECT_TRUE(problems.front().starts_with("s.json: " + c.expected)) << problems.front();
    }
}

} // namespace
