/*
 * Checks the life of the rings that an emitter launches while it travels along a path: launch
 * timing, expiry, collection by the hero, reuse through the pool and what becomes of them when the
 * emitter ends. Most tests leave the emission off and call CreateRing themselves, so that they
 * know exactly which rings exist. A ring's timer or its FreeMe brings it back to the pool, while
 * collecting destroys it. Handles are used to see this, because they turn false once their object
 * is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/DollyCart.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/course/DropMobile.h"
#include "game/course/Emitter.h"
#include "game/course/Orb.h"
#include "game/player/HeroFixture.h"
#include "game/player/Player.h"

namespace {

using engine::Handle;
using engine::GameObject;
using engine::Vector3;

// The real ring emitter template beside the standing hero, its path 40 m along z at x 10, its
// cart still and its emission off until a test says otherwise.
class EmitterTest : public herotest::HeroTest {
protected:
    // The extra emitter fields are pasted in straight after objectPlayer, so a non-empty text has
    // to begin with a comma. The knots are a complete JSON array, which lets a test shorten the
    // path.
    void Load(const std::string& emitterFields = "", const std::string& knots = R"([{"position": [0, 2, 0]}, {"position": [0, 2, 40]}])") {
        HeroTest::Load(Box("Floor", "[0, -0.5, 10]", "[40, 1, 60]") +
                       R"({"id": "rig", "template": "Rings/Emitter", "transform": {"position": [10, 0, 0]}, "set": [
                {"object": "Path", "component": "BezierPath", "fields": {"knots": )" + knots + R"(}},
                {"object": "Emitter", "component": "DollyCart", "fields": {"speed": 0}},
                {"object": "Emitter", "component": "Emitter", "fields": {"SwitchOn": false, "objectPlayer": {"object": "hero"})" +
                       emitterFields + R"(}}]},
)");
        ASSERT_TRUE(UntilGrounded());
        // Waiting for the hero to stand has already run frames, and an emitter on a very short
        // path ends in its first one. The object can therefore be missing here, and emitter must
        // then not be used.
        emitterObject = game->Find("Emitter");
        if (emitterObject) emitter = emitterObject->GetComponent<game::Emitter>();
    }
    // Every ring in the scene, idle or out.
    std::vector<Handle<GameObject>> Rings() const {
        std::vector<Handle<GameObject>> rings;
        for (GameObject* root : game->world->RootObjects())
            if (root->GetComponent<game::DropMobile>()) rings.emplace_back(root);
        return rings;
    }
    static game::DropMobile& Mobile(const Handle<GameObject>& ring) { return *ring->GetComponent<game::DropMobile>(); }
    // Onto the standing hero's pickup volume.
    void OntoHero(const Handle<GameObject>& ring) { ring->transform().SetPosition(hero->transform().position() + Vector3(0, 1, 0)); }

    GameObject* emitterObject = nullptr;
    Handle<game::Emitter> emitter;
};

TEST_F(EmitterTest, RingsDropAtTheIntervalOneAFrameAtMost) {
    struct Case {
        const char* name;
        float interval;
        std::vector<int> frames;  // in which a ring is launched, counting from the switch-on
    };
    const Case cases[] = {
        {"every half second, the first at once", 0.5f, {1, 31, 61}},
        {"an interval of 0: one every frame", 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(R"(, "timerSpawnMax": )" + std::to_string(c.interval));
        emitter->SwitchOn = true;
        std::vector<int> launched;
        std::size_t out = 0;
        // Runs until one launch more than expected has been seen, or for 70 frames. At 60 frames a
        // second half a second is 30 frames, so the launches fall in 1, 31 and 61, and a fourth
        // would come only in 91.
        for (int frame = 1; frame <= 70 && launched.size() < c.frames.size() + 1; ++frame) {
            game->Frame();
            if (emitter->poolRings.CountActive() > out) launched.push_back(frame);
            out = emitter->poolRings.CountActive();
        }
        // With an interval above 0 one surplus launch is kept, so a ring too many makes the
        // comparison fail. With an interval of 0 launching goes on without end, so the 21st launch
        // that stopped the loop is cut off and the first 20 are compared.
        launched.resize(std::min(launched.size(), c.frames.size() + (c.interval > 0 ? 1 : 0)));
        EXPECT_EQ(launched, c.frames);
        EXPECT_TRUE(emitterObject->activeInHierarchy()) << "its own rings do not touch it";
        // Gives the next case a fresh world inside the same test. After the last case the new
        // world is the one that the framework's own TearDown takes down.
        TearDown();
        SetUp();
    }
}

TEST_F(EmitterTest, AnExpiredRingIsParkedAndLaunchedAgainWithFreshValues) {
    Load(R"(, "timerSpawnMax": 5, "valueTime": 1, "valueEssense": 40)");
    emitter->CreateRing();
    ASSERT_EQ(Rings().size(), 1u);
    const Handle<GameObject> ring = Rings()[0];
    EXPECT_EQ(ring->transform().position(), emitterObject->transform().position());
    EXPECT_EQ(ring->transform().rotation(), game->Find("Glow")->transform().rotation());
    EXPECT_FLOAT_EQ(Mobile(ring).myOrb->essense, 40.0f);
    const Vector3 spin = Mobile(ring).myBody->angularVelocity();
    for (float axis : {spin.x, spin.y, spin.z}) {
        EXPECT_GE(axis, -10.0f);
        EXPECT_LE(axis, 9.0f);
        EXPECT_NEAR(axis, std::round(axis), 1e-4f) << "whole degrees a second";
    }

    game->Frames(60);
    EXPECT_TRUE(ring->activeSelf()) << "parked only once its time is below 0, not at 0";
    // The first 60 frames use up the lifetime of 1 second and leave the timer at about 0; two more
    // take it clearly below.
    game->Frames(2);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_EQ(ring->transform().position(), game->Find("Park")->transform().position());
    EXPECT_EQ(emitter->poolRings.CountInactive(), 1u);

    emitter->valueEssense = 70;
    // A leftover speed on the parked ring, so that the zero velocity checked below can only come
    // from the relaunch.
    Mobile(ring).myBody->SetVelocity({3, 0, 0});
    emitter->CreateRing();
    EXPECT_EQ(Rings().size(), 1u) << "reused, not cloned";
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_FLOAT_EQ(Mobile(ring).timer, 1.0f);
    EXPECT_FLOAT_EQ(Mobile(ring).myOrb->essense, 70.0f);
    EXPECT_EQ(Mobile(ring).myBody->velocity(), Vector3::zero);
    EXPECT_EQ(ring->transform().position(), emitterObject->transform().position());
}

TEST_F(EmitterTest, TheHeroCollectsARingWhichThenNeverReturnsToThePool) {
    Load(R"(, "timerSpawnMax": 5, "valueTime": 10, "valueEssense": 40)");
    emitter->CreateRing();
    emitter->CreateRing();
    const std::vector<Handle<GameObject>> rings = Rings();
    ASSERT_EQ(rings.size(), 2u);

    OntoHero(rings[0]);
    game->Frames(2);
    EXPECT_FLOAT_EQ(hero->power, 40.0f);
    EXPECT_FALSE(rings[0]) << "collected and gone";

    // Collected in the very frame its lifetime ends: paid, gone, and not in the pool either.
    Mobile(rings[1]).timer = 0.001f;
    OntoHero(rings[1]);
    // One frame takes about 0.017 off the timer of 0.001, so expiry and pickup fall together. The
    // hero must still be paid, and the ring must not be parked as well, or the pool would hold a
    // destroyed object.
    game->Frame();
    EXPECT_FLOAT_EQ(hero->power, 80.0f);
    game->Frame();
    EXPECT_FALSE(rings[1]);
    EXPECT_EQ(emitter->poolRings.CountInactive(), 0u);
    emitter->CreateRing();
    EXPECT_EQ(Rings().size(), 1u) << "a new clone";
}

// However the emitter ends, its idle rings go with it and the rings still out remove themselves
// when their time is up, instead of reaching back to the emitter.
TEST_F(EmitterTest, TheEmitterEndsAtItsPathsEndOrOnTouch) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touched by the hero" : "within 1 m of the path's end");
        Load(R"(, "timerSpawnMax": 5, "valueTime": 1)");
        for (int i = 0; i < 3; ++i) emitter->CreateRing();
        const std::vector<Handle<GameObject>> rings = Rings();
        emitter->FreeRing(rings[0]);
        ASSERT_EQ(emitter->poolRings.CountInactive(), 1u);
        // The raw pointer cannot tell whether the emitter still exists after the frames below; the
        // handle can.
        Handle<GameObject> gone(emitterObject);
        // Leaves 0.8 m of the 40 m path.
        if (!touch) emitter->myCart->position = 39.2f;
        if (touch) {
            // With the cart still enabled, the emitter could be put back on its path instead of
            // staying on the hero.
            emitterObject->GetComponent<engine::DollyCart>()->SetEnabled(false);
            emitterObject->transform().SetPosition(hero->transform().position() + Vector3(0, 1, 0));
        }
        game->Frames(2);
        EXPECT_FALSE(gone);
        EXPECT_FALSE(rings[0]) << "the idle ring went with it";
        EXPECT_TRUE(rings[1] && rings[2]) << "rings out stay out";
        game->Frames(60);
        EXPECT_TRUE(Rings().empty()) << "and remove themselves when their time is up";
        TearDown();
        SetUp();
    }
    Load("", R"([{"position": [0, 2, 0]}, {"position": [0, 2, 0.5]}])");
    EXPECT_EQ(emitterObject, nullptr) << "a path shorter than 1 m ends it in its first frame";
}

TEST_F(EmitterTest, TheCentreFacesTheHeroOrKeepsItsRotation) {
    for (bool withHero : {true, false}) {
        SCOPED_TRACE(withHero ? "with the hero" : "without");
        Load();
        if (!withHero) emitter->objectPlayer = nullptr;
        engine::Transform& center = emitter->myCenter->transform();
        // A known starting rotation, so that keeping it can be told from turning to any default.
        center.SetRotation(engine::Quaternion::Euler(0, 30, 0));
        game->Frame();
        const Vector3 toHero = (hero->transform().position() - center.position()).Normalized();
        if (withHero) EXPECT_LT(Vector3::Distance(center.forward(), toHero), 1e-4f);
        else EXPECT_EQ(center.rotation(), engine::Quaternion::Euler(0, 30, 0));
        TearDown();
        SetUp();
    }
}

TEST_F(EmitterTest, ThePoolKeepsAtMostAHundredIdleRingsAndEachOnce) {
    Load();
    EXPECT_GE(emitter->poolRings.capacity(), 50u);
    for (int i = 0; i < 101; ++i) emitter->CreateRing();
    std::vector<Handle<GameObject>> rings = Rings();
    ASSERT_EQ(rings.size(), 101u);
    for (const auto& ring : rings) Mobile(ring).FreeMe();
    EXPECT_EQ(emitter->poolRings.CountInactive(), 100u);
    // The surplus ring is refused by the pool at once, but it leaves the scene only when a frame
    // has run.
    game->Frame();
    EXPECT_EQ(Rings().size(), 100u) << "the one beyond the limit was destroyed";

    emitter->CreateRing();      // one out again: room for one more idle ring
    Mobile(rings[5]).FreeMe();  // already idle: must not go in twice
    // Of 100 idle rings one was taken out, leaving 99; a second entry for the same ring would make
    // it 100 again.
    EXPECT_EQ(emitter->poolRings.CountInactive(), 99u);
    std::vector<Handle<GameObject>> out;
    for (int i = 0; i < 99; ++i) out.push_back(emitter->poolRings.Get());
    // adjacent_find compares neighbours only, so the handles are sorted by address first to bring
    // equal ones together.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.Get() < b.Get(); });
    EXPECT_EQ(std::adjacent_find(out.begin(), out.end()), out.end()) << "no ring handed out twice";
}

} // namespace
