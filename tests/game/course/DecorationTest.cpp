/*
 * Loads small scenes into the full game world, steps them frame by frame and checks what the
 * decoration components do to their objects. The JSON goes through the fixture's Load, Frames
 * advances the world, and transforms and component fields are then read back by object name. Many
 * expected values are tied to the number of frames run, so an extra frame would change them. Every
 * test starts from its own fresh world.
 */
#include <gtest/gtest.h>

#include "DecorFixture.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/CharacterGravity.h"
#include "game/course/CloudMotion.h"
#include "game/course/SnapInPos.h"
#include "game/course/StickToBlock.h"

namespace decortest {
namespace {

using engine::Vector3;

// A child farther from its parent than the range jumps back along the direction by 1.9 times the
// range. With a range of 5 that is 9.5, so Far goes from 8 to -1.5. With a range of 10 it is 19,
// so A goes from 10.5 to -8.5, and at 0.5 a frame one cycle takes about 38 frames.
TEST_F(DecorTest, CloudsDriftPerFrameAndCycleThroughTheirRangeWithoutEnd) {
    ASSERT_TRUE(Load(R"({"id": "sky", "name": "Sky", "transform": {"position": [0, 20, 0]},
                         "components": [{"type": "CloudMotion", "direction": [1, 0, 0], "speed": 0.5, "range": 10}]},
                        {"name": "A", "parent": "sky", "transform": {"position": [0, 0, 0]}},
                        {"name": "B", "parent": "sky", "transform": {"position": [-9, 0, 3]}},
                        {"id": "still", "name": "Still", "components": [{"type": "CloudMotion", "direction": [0, 0, 1], "range": 5}]},
                        {"name": "Far", "parent": "still", "transform": {"position": [0, 0, 8]}})"));
    Frames(1);
    EXPECT_FLOAT_EQ(T("A").position().x, 0.5f) << "half a unit per frame, whatever the frame time";
    // Speed 0 never moves; a child already beyond the range is set back in the first frame.
    EXPECT_FLOAT_EQ(T("Far").position().z, 8.0f - 9.5f);
    // Over many cycles every child stays within the range and keeps moving.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const float x = T("A").position().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // The distance includes B's sideways offset of 3. B can therefore reach x 10, where the
        // distance is about 10.44, before it is set back, so the limit lies a little above the
        // range.
        EXPECT_LE(Vector3::Distance(T("B").position(), T("Sky").position()), 10.6f) << "frame " << i;
    }
    EXPECT_LT(lowest, -8.0f) << "wrapped round to the far side";
    EXPECT_GT(highest, 9.5f);
    EXPECT_FLOAT_EQ(T("B").position().y, 20.0f);

    EXPECT_FLOAT_EQ(T("Far").position().z, -1.5f) << "within the range since, it stands";
    // Far stands 1.5 from its parent, so the smaller range puts it outside. The jump of 0.95 goes
    // along negative z, away from the parent, so it is still outside a frame later and jumps
    // again: -1.5, -2.45, -3.4.
    game->FindComponent<game::CloudMotion>("Still")->range = 0.5f;  // now it is beyond
    Frames(2);
    EXPECT_FLOAT_EQ(T("Far").position().z, -1.5f - 2 * 0.95f) << "set back once each frame";
}

TEST_F(DecorTest, SnapHappensOnceAndClearsTheRequestWithOrWithoutATarget) {
    ASSERT_TRUE(Load(R"({"name": "Mark", "transform": {"position": [4, 2, 7]}},
                        {"name": "Snapper", "components": [{"type": "SnapInPos", "snapPos": {"object": "Mark"}, "Snap": true}]},
                        {"name": "Lost", "transform": {"position": [1, 1, 1]}, "components": [{"type": "SnapInPos", "Snap": true}]})"));
    Frames(1);
    EXPECT_EQ(T("Snapper").position(), Vector3(4, 2, 7));
    EXPECT_FALSE(game->FindComponent<game::SnapInPos>("Snapper")->Snap);
    // Moving the target tells one snap from following: a component that kept tracking Mark would
    // end at (9, 9, 9).
    T("Mark").SetPosition({9, 9, 9});
    Frames(1);
    EXPECT_EQ(T("Snapper").position(), Vector3(4, 2, 7)) << "one snap per request";
    EXPECT_FALSE(game->FindComponent<game::SnapInPos>("Lost")->Snap);
    EXPECT_EQ(T("Lost").position(), Vector3(1, 1, 1));
}

// The floor's top at y 0 is within the 10 units the probe reaches in the edit pass, so a probe
// that ran here would move the post. An unchanged position means that it did not run, not that it
// found nothing.
TEST_F(DecorTest, InPlayTheGroundProbeRemovesItselfWithoutMovingAnything) {
    ASSERT_TRUE(Load(Box("Floor", "[0, -0.5, 0]", "[10, 1, 10]") + R"(,
                     {"name": "Post", "transform": {"position": [0, 5, 0]}, "components": [{"type": "StickToBlock", "layer": ["Ground"]}]})"));
    Frames(2);
    EXPECT_FALSE(game->Find("Post")->GetComponent<game::StickToBlock>());
    EXPECT_EQ(T("Post").position(), Vector3(0, 5, 0));
}

// Each airborne frame takes 10/60 off the vertical speed: about -0.167, then -0.333. On the ground
// the speed restarts from 0 before that step is added, so it does not build up while standing.
TEST_F(DecorTest, GravityMoverResetsOnTheGroundAndAcceleratesInTheAir) {
    ASSERT_TRUE(Load(Box("Floor", "[0, -0.5, 0]", "[40, 1, 40]") + R"(,
        {"id": "walker", "name": "Walker", "transform": {"position": [0, 3, 0]}, "components": [{"type": "CharacterMover"},
          {"type": "CharacterGravity", "myController": {"object": "walker"}, "myVelocity": [1, 0, 0]}]},
        {"name": "Idle", "components": [{"type": "CharacterGravity", "myVelocity": [0, 5, 0]}]})"));
    auto* g = game->FindComponent<game::CharacterGravity>("Walker");
    const float dt = 1.0f / 60.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(g->myVelocity.y, -10.0f * dt) << "in the air the fall grows from 0";
    Frames(1);
    EXPECT_FLOAT_EQ(g->myVelocity.y, -20.0f * dt);
    // The cap of 240 frames, four seconds, ends the wait for a walker that does not land.
    for (int i = 0; i < 240 && !game->Find("Walker")->GetComponent<engine::CharacterMover>()->isGrounded(); ++i) Frames(1);
    // The landing frame still carried the falling speed, so the reset shows one frame later.
    Frames(1);
    EXPECT_FLOAT_EQ(g->myVelocity.y, -10.0f * dt) << "on the ground, one frame of gravity keeps it down";
    EXPECT_NEAR(T("Walker").position().y, 1.0f, 0.1f) << "standing on the floor";
    EXPECT_FLOAT_EQ(g->myVelocity.x, 1.0f) << "the editor's horizontal speed stands";
    EXPECT_EQ(game->FindComponent<game::CharacterGravity>("Idle")->myVelocity.y, 5.0f) << "without a mover nothing happens";
}

TEST_F(DecorTest, SpinnersRollersAndFacersTurn) {
    ASSERT_TRUE(Load(R"({"name": "Cube", "components": [{"type": "CubeRotation"}]},
        {"id": "ball", "name": "Ball", "transform": {"position": [0, 50, 0]}, "components": [{"type": "Rigidbody", "useGravity": false},
          {"type": "SphereCollider"}, {"type": "BallRoll", "myBody": {"object": "ball"}, "speedRotation": 90}, {"type": "LabBall"}]},
        {"name": "Boss", "transform": {"rotation": [0, 90, 0]}},
        {"name": "Angler", "components": [{"type": "AnglerLook", "Controller": {"object": "Boss"}}]},
        {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": "Sign", "transform": {"position": [10, 0, -10]}, "components": [{"type": "FaceCamera"}]})"));
    Frames(3);
    EXPECT_NEAR(T("Cube").eulerAngles().y, 3.0f, 1e-3f) << "a degree a frame about the world's up";
    // Still 90 after three frames: the speed is set, not added up, which would give 270.
    EXPECT_EQ(game->Find("Ball")->GetComponent<engine::Rigidbody>()->angularVelocity(), Vector3(90, 0, 0));
    // Halfway each frame: 45, then 67.5, then 78.75 degrees of the boss's 90.
    EXPECT_NEAR(T("Angler").eulerAngles().y, 78.75f, 0.5f);
    EXPECT_NEAR(T("Sign").forward().x, -1.0f, 1e-4f) << "the sign looks at the camera";
}

TEST_F(DecorTest, HelperMeshesAreHidden) {
    ASSERT_TRUE(Load(R"({"id": "helpers", "name": "Helpers", "components": [{"type": "MeshDisable"}]},
                        {"name": "Marker", "parent": "helpers", "components": [{"type": "MeshRenderer"}]})"));
    // Put under it by code before its first frame, a bare child is skipped and told once.
    for (const char* name : {"Bare", "Bare too"})
        engine::GameObject::Create(name)->transform().SetParent(&T("Helpers"));
    engine::Debug::Clear();
    Frames(1);
    EXPECT_FALSE(game->Find("Marker")->GetComponent<engine::MeshRenderer>()->enabled());
    int told = 0;
    for (const auto& l : engine::Debug::Lines()) told += l.text.find("no mesh renderer to hide") != std::string::npos;
    EXPECT_EQ(told, 1);
}

} // namespace
} // namespace decortest
