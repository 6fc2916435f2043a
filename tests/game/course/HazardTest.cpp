/*
 * Checks what a pass sigil, a stage border and loop carts do in a loaded stage, to the hero or to
 * their own transforms. A test joins JSON text for its objects, hands it to `LoadWith`, which adds
 * a floor and waits for the hero to stand, and then finds the objects by name. From there it
 * either calls a component directly or moves things and runs frames at 60 to the second. Results
 * are read from the hero, the transforms, the played sounds and the debug log, which is static and
 * keeps growing until a test clears it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/physics/CharacterMover.h"
#include "game/course/PassSigil.h"
#include "game/course/LoopCart.h"
#include "game/course/StageBorder.h"
#include "game/player/HeroFixture.h"
#include "game/player/Player.h"

namespace {

using engine::Vector3;

class HazardTest : public herotest::HeroTest {
protected:
    // `extra` is glued on right after the floor's text, so each piece passed in ends with its own
    // comma. The assertion needs a void function and returns from this helper only: a hero that
    // never lands is reported, but the calling test goes on.
    void LoadWith(const std::string& extra) {
        HeroTest::Load(Box("Floor", "[0, -0.5, 10]", "[30, 1, 60]") + extra);
        ASSERT_TRUE(UntilGrounded());
    }
    // Compares whole lines, not parts of them, and counts since the last `Clear()`.
    static int Logged(const std::string& line) {
        return static_cast<int>(std::count_if(engine::Debug::Lines().begin(), engine::Debug::Lines().end(),
                                              [&](const auto& l) { return l.text == line; }));
    }
};

// A sigil facing +z parked beside the course; `Over()` puts it over the hero.
const std::string Sigil = R"({"id": "sigil", "name": "Sigil", "layer": "Trigger", "transform": {"position": [8, 1, 0]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 3, 1]}, {"type": "PassSigil", "mesh": {"object": "sigilMesh"}, "force": 10, "timerSet": 1}]},
    {"id": "sigilMesh", "name": "SigilMesh", "parent": "sigil"},
)";

// Where the push goes, straight from the contact (the frame's own motion would blur it).
TEST_F(HazardTest, ASigilThrowsTheHeroBackAgainstItsRunAlongTheSigil) {
    struct Case {
        const char* name;
        float yaw;         // the sigil's
        Vector3 velocity;  // the hero's
        const char* log;
        Vector3 push;
    };
    // The push is the sigil's force of 10 along its forward axis, against the hero's motion on
    // that axis, and is added to the velocity. At yaw 90 forward is +x, so {4, 0, 1} becomes {-6,
    // 0, 1} and the sideways part survives. Running across and standing still both have no speed
    // along the axis yet expect opposite sides, so the sign of that speed alone does not settle
    // the case.
    const Case cases[] = {
        {"running along the sigil's forward", 0, {0, 0, 5}, "behind", {0, 0, -10}},
        {"running against it", 0, {1, 0, -5}, "infront", {0, 0, 10}},
        {"running exactly across it", 0, {5, 0, 0}, "infront", {0, 0, 10}},
        {"standing still", 0, {0, 0, 0}, "behind", {0, 0, -10}},
        {"a sigil facing +x, run along it", 90, {4, 0, 1}, "behind", {-10, 0, 0}},
    };
    LoadWith(Sigil);
    auto& sigil = *game->FindComponent<game::PassSigil>("Sigil");
    auto& body = *hero->GetComponent<engine::CharacterMover>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sigil.transform().SetEulerAngles({0, c.yaw, 0});
        hero->myVelocity = c.velocity;
        // Several cases expect the same line, so the log has to start empty for a count of 1 to
        // mean this contact.
        engine::Debug::Clear();
        sigil.OnTriggerEnter(body);
        EXPECT_EQ(Logged(c.log), 1);
        EXPECT_EQ(hero->myVelocity, c.velocity + c.push);
    }
    // Sounds are not cleared between cases: five contacts, five sounds. It also shows that
    // throwing the hero back does not put the sigil to sleep.
    EXPECT_EQ(Played("turned_back"), 5);
}

TEST_F(HazardTest, TheAegisBuysAPassAndTheSigilSleepsForItsTime) {
    LoadWith(Sigil + R"({"name": "Crate", "transform": {"position": [8, 1, 4]}, "components": [{"type": "BoxCollider"}]},
)");
    auto& sigil = *game->FindComponent<game::PassSigil>("Sigil");
    engine::GameObject& mesh = *game->Find("SigilMesh");
    // Contacts come from the physics here, not from a direct call. Each use also takes two frames
    // off a running sleep.
    const auto over = [&](const Vector3& at) {
        sigil.transform().SetPosition(at);
        game->Frames(2);
    };
    over({8, 1, 4});  // onto a crate: only the hero counts
    EXPECT_EQ(Logged("behind") + Logged("infront"), 0);

    hero->AegisVail();
    ASSERT_TRUE(hero->AegisProtection);
    // The box is 3 high, so with its centre 1 above the hero's position it reaches from 0.5 below
    // that point to 2.5 above it.
    over(hero->transform().position() + Vector3(0, 1, 0));
    EXPECT_FALSE(hero->AegisProtection) << "spent";
    EXPECT_EQ(Played("aegis"), 1);
    EXPECT_FALSE(sigil.active);
    EXPECT_FALSE(mesh.activeSelf());
    EXPECT_EQ(Logged("behind") + Logged("infront"), 0) << "passed untouched";

    // Moving the sigil away first makes its return a new overlap instead of the old one going on.
    over({8, 1, 0});
    over(hero->transform().position() + Vector3(0, 1, 0));
    EXPECT_EQ(Logged("behind") + Logged("infront"), 0) << "off: a second contact does nothing";
    EXPECT_EQ(Played("turned_back"), 0);

    // The two moves above took 4 frames, so 64 have passed since the contact was checked, more
    // than the 60 of a `timerSet` of 1 s.
    game->Frames(60);
    EXPECT_TRUE(sigil.active) << "back on after timerSet";
    EXPECT_TRUE(mesh.activeSelf());
    over({8, 1, 0});
    over(hero->transform().position() + Vector3(0, 1, 0));
    EXPECT_EQ(Logged("behind"), 1) << "no aegis now: thrown back";
    EXPECT_EQ(Played("turned_back"), 1);

    // The blow comes before the flag is set, so the check below is about the sigil's contact and
    // not about what the blow does to the aegis.
    hero->Hurt(100, Vector3::zero);
    hero->AegisProtection = true;  // a dead body keeps what it held for the respawn
    over({8, 1, 0});
    over(hero->transform().position() + Vector3(0, 1, 0));
    EXPECT_TRUE(hero->AegisProtection) << "a dead hero spends nothing";
}

TEST_F(HazardTest, AStageBorderTrailsItsTargetAlongZAndJumpsBackWhenPassed) {
    struct Case {
        const char* name;
        float yaw;      // the border's
        float targetZ;  // the border stands at (3, 2, 10), range 8
        Vector3 expected;
    };
    // Only z is followed; x and y stay at 3 and 2 although the runner is at x -5. With the target
    // at 25 and yaw 0 the border goes to 25 - 8 = 17. At 60 degrees forward.z is 0.5, so it goes
    // to 25 - 4 = 21. Falling behind resets all three coordinates, not just z.
    const Case cases[] = {
        {"within range", 0, 15, {3, 2, 10}},
        {"exactly range ahead", 0, 18, {3, 2, 10}},
        {"beyond range: range behind", 0, 25, {3, 2, 17}},
        {"a border turned 60 degrees trails by range x forward.z", 60, 25, {3, 2, 21}},
        {"level with it", 0, 10, {3, 2, 10}},
        {"behind it: back to the origin", 0, 9.5f, {0, 0, 0}},
    };
    LoadWith(R"({"id": "runner", "name": "Runner", "transform": {"position": [-5, 0, 0]}},
        {"name": "Border", "components": [{"type": "StageBorder", "Target": {"object": "runner"}, "range": 8}]},
        {"name": "Loose", "transform": {"position": [1, 1, 1]}, "components": [{"type": "StageBorder", "range": 8}]},
)");
    engine::GameObject& border = *game->Find("Border");
    engine::GameObject& runner = *game->Find("Runner");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame moves the border, so each case puts it back first.
        border.transform().SetPositionAndRotation({3, 2, 10}, engine::Quaternion::Euler(0, c.yaw, 0));
        runner.transform().SetPosition({-5, 0, c.targetZ});
        // Exactly one frame: after the jump to the origin the target at 9.5 would be out of range
        // again, and a second frame would pull the border on to 1.5.
        game->Frame();
        EXPECT_LT(Vector3::Distance(border.transform().position(), c.expected), 1e-4f);
    }
    EXPECT_EQ(game->Find("Loose")->transform().position(), Vector3(1, 1, 1)) << "no target: it stays";
}

// Kinematic carts from z 0 toward z 1: one at 0.1 m a frame, two standing (one on its end).
TEST_F(HazardTest, ALoopCartRunsToItsEndAndStartsAgain) {
    // The object's name doubles as its id, which lets `myBody` point back at the cart itself.
    const auto cart = [](const char* name, float z, float speed) {
        return R"({"id": ")" + std::string(name) + R"(", "name": ")" + name + R"(", "layer": "Trigger", "transform": {"position": [5, 1, )" +
               std::to_string(z) + R"(]}, "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
            {"type": "LoopCart", "posStart": {"object": "from"}, "posEnd": {"object": "to"}, "myBody": {"object": ")" +
               name + R"("}, "speed": )" + std::to_string(speed) + "}]},\n";
    };
    LoadWith(R"({"id": "from", "name": "From", "transform": {"position": [5, 1, 0]}},
        {"id": "to", "name": "To", "transform": {"position": [5, 1, 1]}},
)" + cart("Cart", 0, 6) + cart("Still", 0.5f, 0) + cart("OnEnd", 1, 0));
    // The stage's first frames have run already: follow the moving one from where it is.
    engine::Transform& moving = game->Find("Cart")->transform();
    std::vector<float> z;
    // A lap of 1 m at 0.1 m a frame takes about ten frames, so 30 samples hold at least two
    // returns to the start.
    for (int i = 0; i < 30; ++i) {
        game->Frame();
        z.push_back(moving.position().z);
    }
    // Finds the last sample before z falls: for 0.8, 0.9, 0.0 it gives the 0.9, and the sample
    // after it is the restart.
    const auto drop = [](auto from, auto to) { return std::adjacent_find(from, to, [](float a, float b) { return b < a; }); };
    const auto wrap = drop(z.begin(), z.end());
    ASSERT_NE(wrap, z.end()) << "it came back";
    EXPECT_GT(*wrap, 0.8f);
    EXPECT_LT(*wrap, 1.0f) << "no last move onto the end";
    EXPECT_NEAR(*(wrap + 1), 0.0f, 1e-5f) << "put straight back at the start";
    EXPECT_NEAR(*wrap - *(wrap - 1), 0.1f, 1e-4f) << "speed x frame time";
    EXPECT_NE(drop(wrap + 1, z.end()), z.end()) << "and again";

    EXPECT_NEAR(game->Find("Still")->transform().position().z, 0.5f, 1e-5f) << "speed 0 stands still";
    // The end is recognised by position, without any movement, so even a cart of speed 0 is sent
    // back to the start.
    EXPECT_NEAR(game->Find("OnEnd")->transform().position().z, 0.0f, 1e-5f) << "except exactly on the end";
}

} // namespace
