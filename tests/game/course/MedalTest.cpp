/*
 * Checks when a struck medal pays the hero, how much, and what becomes of the medal afterwards.
 * Hits go into the medal's counter, a combo or a point counter, through `IDamageable`; a payout is
 * seen as a rise of the hero's power, and `MedalLazarus` then hides and revives the medal or
 * removes it. `Load` builds the stage around a chosen counter, and `Strike` feeds it timed hits
 * while running frames. Tests with several cases call `TearDown` and `SetUp` between them, after
 * which the medal must be loaded again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/core/IDamageable.h"
#include "game/course/MedalCombo.h"
#include "game/course/MedalLazarus.h"
#include "game/course/MedalPoint.h"
#include "game/player/HeroFixture.h"
#include "game/player/Player.h"

namespace {

using engine::Vector3;

// A medal target worth 300 out of the hero's reach, struck by the test itself; the standing hero
// (air combo 1) is paid through the tag "Player".
class MedalTest : public herotest::HeroTest {
protected:
    // `counter` is the JSON of one component without a trailing comma, which is added here. This
    // overload hides the base class's `Load`, so a test that wants its own stage has to write
    // `HeroTest::Load`.
    void Load(const std::string& counter, bool resurrection, float revival) {
        HeroTest::Load(Box("Floor", "[0, -0.5, 10]", "[30, 1, 60]") +
                       R"({"id": "medal", "name": "Medal", "layer": "Enemy", "transform": {"position": [12, 1, 30]}, "components": [
                {"type": "Medal", "Text": {"object": "medalText"}},
                {"type": "MedalLazarus", "owner": {"object": "medal"}, "resurrection": )" +
                       (resurrection ? "true" : "false") + R"(, "timerset": )" + std::to_string(revival) + R"(},
                )" + counter + R"(,
                {"type": "SphereCollider", "isTrigger": true, "radius": 0.8}]},
            {"name": "MedalModel", "parent": "medal"},
            {"id": "medalLabel", "name": "MedalLabel", "parent": "medal", "components": [{"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "RectTransform"}]},
            {"id": "medalText", "name": "MedalText", "parent": "medalLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
)");
        ASSERT_TRUE(UntilGrounded());
        medal = game->Find("Medal");
        // Both members point into the stage just loaded. The handle turns false once its component
        // is gone, which `Strike` relies on; the raw pointer gives no such sign.
        counter_ = medal->GetComponent<game::IDamageable>();
    }

    struct Hit {
        float at;      // s after the first hit's frame
        float amount;  // hit points
    };
    struct Payout {
        float at;
        float power;
        // The time may be off by two frames, the power not at all: an expected 1.2 s accepts
        // frames 70 to 74.
        bool operator==(const Payout& o) const { return std::abs(at - o.at) < 2.5f / 60.0f && power == o.power; }
    };
    // Strikes the medal at the given times (in order; several in one frame as one step's
    // contacts would) for `seconds`, and lists each gain of the hero's power with its time.
    std::vector<Payout> Strike(const std::vector<Hit>& hits, float seconds) {
        std::vector<Payout> payouts;
        std::size_t next = 0;
        float last = hero->power;
        for (int frame = 0; frame <= static_cast<int>(seconds * 60.0f); ++frame) {
            const float now = static_cast<float>(frame) / 60.0f;
            // Only the next hit in the list is looked at, so one listed out of order would wait
            // for those before it. The small slack keeps rounding from moving a hit at 0.1 s from
            // frame 6 to frame 7.
            while (next < hits.size() && hits[next].at <= now + 1e-4f) {
                if (counter_) counter_->Hurt(hits[next].amount, Vector3(0, 0, 5));
                ++next;
            }
            // Hits land before the frame runs, so a payout they cause at once is listed with the
            // same time as the hit.
            game->Frame();
            // Gains within one frame merge into one entry. Two payouts of 300 in a step would show
            // as 600, and that is how paying twice is caught.
            if (hero->power != last) payouts.push_back({now, hero->power - last});
            last = hero->power;
        }
        return payouts;
    }

    engine::GameObject* medal = nullptr;
    engine::Handle<game::IDamageable> counter_;
};


TEST_F(MedalTest, PayoutsOfComboAndPointMedals) {
    const std::string combo = R"({"type": "MedalCombo", "timerset": 1})";
    const std::string point = R"({"type": "MedalPoint", "pointsmax": 50})";
    struct Case {
        const char* name;
        std::string counter;
        float revival;  // s; every case revives, so later hits can show what the medal counts
        std::vector<Hit> hits;
        std::vector<Payout> payouts;
    };
    // A combo pays hits x 300 when its window, restarted by each hit, runs out: last hit at 0.2 s
    // plus 1 s gives 900 at 1.2 s. In the retired case the payout at 1.0 s hides the medal until
    // 2.0 s, so the hits at 1.1 and 1.9 are lost and the one at 2.2 pays at 3.2. A point medal of
    // 50 has 20 left after a blow of 30, so the second 30 pays. In the last case the blow of 30 at
    // 1 s would pay at once if the points had not been refilled.
    const Case cases[] = {
        {"three combo hits 0.1 s apart pay 900 once, 1 s after the last", combo, 0.5f, {{0, 1}, {0.1f, 1}, {0.2f, 1}}, {{1.2f, 900}}},
        {"combo hits across the window pay one each", combo, 0.2f, {{0, 1}, {1.5f, 1}}, {{1.0f, 300}, {2.5f, 300}}},
        {"a retired combo medal ignores hits until it revives", combo, 1.0f, {{0, 1}, {1.1f, 1}, {1.9f, 1}, {2.2f, 1}},
         {{1.0f, 300}, {3.2f, 300}}},
        {"a combo window of 0 counts hits but never pays", R"({"type": "MedalCombo"})", 0.5f, {{0, 1}, {0.1f, 1}}, {}},
        {"a point medal pays when its points run out", point, 0.5f, {{0, 30}, {0.5f, 30}}, {{0.5f, 300}}},
        {"a blow beyond the points pays once", point, 0.5f, {{0, 80}}, {{0, 300}}},
        {"two blows in one step pay once", point, 0.5f, {{0, 60}, {0, 60}}, {{0, 300}}},
        {"a point medal is full again after paying", point, 0.5f, {{0, 50}, {1, 30}, {1.5f, 30}}, {{0, 300}, {1.5f, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.counter, true, c.revival);
        // Two seconds beyond the last hit is longer than the 1 s window, so a late or surplus
        // payout is still recorded.
        const float seconds = c.hits.back().at + 2.0f;
        const std::vector<Payout> payouts = Strike(c.hits, seconds);
        // Has to stop the test on a mismatch, as the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(payouts.size(), c.payouts.size());
        for (std::size_t i = 0; i < payouts.size(); ++i) {
            EXPECT_TRUE(payouts[i] == c.payouts[i]) << "payout " << i << ": " << payouts[i].power << " at " << payouts[i].at << " s";
        }
        // The label shows the medal's worth, not the sum paid: it reads the same after a payout of
        // 900 and after none.
        EXPECT_EQ(game->FindComponent<engine::Text>("MedalText")->text, "+300");
        // The framework does this only once per test. Ending with `SetUp` also leaves it a live
        // fixture to tear down after the last case.
        TearDown();
        SetUp();
    }
}

// After paying, a medal with resurrection hides and returns where it started (even when moved
// meanwhile) with a fresh counter; without, its owner goes at the end of the frame, after the
// counter has been reset.
TEST_F(MedalTest, RevivalAtTheStartingPlaceOrRemoval) {
    // Removal must come last: its `continue` skips the `TearDown` and `SetUp` that a following
    // case would need.
    for (bool resurrection : {true, false}) {
        SCOPED_TRACE(resurrection ? "revived" : "removed");
        Load(R"({"type": "MedalCombo", "timerset": 0.5})", resurrection, 1.0f);
        // Taken before the payout because the raw pointer and the references below are no longer
        // usable once the owner has gone; in the removal case only this handle is looked at.
        engine::Handle<engine::GameObject> target(medal);
        auto& combo = *medal->GetComponent<game::MedalCombo>();
        auto& collider = *medal->GetComponent<engine::SphereCollider>();
        engine::GameObject& model = *game->Find("MedalModel");
        const Vector3 start = medal->transform().position();
        combo.Hurt(1, Vector3::zero);
        combo.Hurt(1, Vector3::zero);
        // The window of 0.5 s is 30 frames: after 29 both hits are still held, and the next frame
        // pays 2 x 300.
        game->Frames(29);
        ASSERT_EQ(combo.multiplier, 2);
        game->Frame();
        EXPECT_FLOAT_EQ(hero->power, 600.0f);
        if (!resurrection) {
            EXPECT_FALSE(target) << "the owner has gone";
            continue;
        }
        EXPECT_EQ(combo.multiplier, 0);
        EXPECT_EQ(model.transform().localScale(), Vector3::one);
        EXPECT_FALSE(model.activeSelf());
        EXPECT_FALSE(collider.enabled());
        medal->transform().SetPosition({0, 5, 0});
        // One second of revival is 60 frames, plus one to spare.
        game->Frames(61);
        EXPECT_EQ(medal->transform().position(), start);
        EXPECT_TRUE(model.activeSelf());
        EXPECT_TRUE(collider.enabled());
        EXPECT_FALSE(medal->GetComponent<game::MedalLazarus>()->Retired());
        TearDown();
        SetUp();
    }
}

// A counter without its companions (here no model child) switches itself off before its first
// frame and ignores hits.
TEST_F(MedalTest, ACounterMissingItsModelDisablesItself) {
    HeroTest::Load(Box("Floor", "[0, -0.5, 10]", "[30, 1, 60]") +
                   R"({"id": "medal", "name": "Medal", "transform": {"position": [12, 1, 30]}, "components": [
            {"type": "Medal", "Text": {"object": "text"}}, {"type": "MedalLazarus", "owner": {"object": "medal"}},
            {"type": "MedalCombo", "timerset": 0.2}, {"type": "SphereCollider", "isTrigger": true}]},
        {"id": "text", "name": "Text", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Text"}]},
)");
    auto& combo = *game->FindComponent<game::MedalCombo>("Medal");
    EXPECT_FALSE(combo.enabled());
    combo.Hurt(1, Vector3::zero);
    // Half a second is well past the 0.2 s window, so a hit that had been counted would have paid
    // by now.
    game->Frames(30);
    EXPECT_EQ(combo.multiplier, 0);
    EXPECT_FLOAT_EQ(hero->power, 0.0f);
}

} // namespace
