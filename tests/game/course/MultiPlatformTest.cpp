/*
 * Checks the bonus gates of the course: how a gate draws its bonus, what its label says and what
 * passing it does to the hero's power. A gate holds a multiplier, an addition or a percentage, and
 * two gates can be linked so that using one spends both. Draws are tested by calling
 * `SetPlatform`, labels by setting `modder` and `amount` and running the gate's first frame, and
 * passing by writing the bonus fields by hand and calling `Check`. The gates are built in code in
 * a bare world, so no stage is loaded.
 */
#include "game/course/MultiPlatform.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/TextFormat.h"
#include "tests/game/course/CourseFixture.h"

namespace {

using engine::Vector2;
using game::MultiPlatform;

class MultiPlatformTest : public coursetest::CourseTest {
protected:
    // A gate with its label canvas and text, not yet started.
    MultiPlatform& Gate(const std::string& name) {
        // No frame runs in here, so the caller can still set fields before the gate starts. The
        // "?" stands in for text typed in the editor and shows later whether the gate wrote a
        // label.
        engine::GameObject& go = game.world->CreateGameObject(name);
        engine::GameObject& canvas = game.world->CreateGameObject(name + " Label", &go.transform());
        auto gate = go.AddComponent<MultiPlatform>();
        gate->myCanvas = &canvas;
        gate->Text = canvas.AddComponent<engine::Text>();
        gate->Text->text = "?";
        gate->mySFX = Clip("gate");
        return *gate;
    }
    // One kind of bonus holds: exactly one of the three is active.
    static int ActiveKinds(const MultiPlatform& g) {
        // The comparisons are strict because 1, 0 and 0 are the values that mean no bonus.
        return (g.multiplier > 1.0f) + (g.addition > 0.0f) + (g.percent > 0.0f);
    }
};

TEST_F(MultiPlatformTest, DrawsEachKindFromItsRange) {
    struct Case {
        const char* name;
        int choise;
        Vector2 range;
        float low, high;  // of the one active value
        // A pointer to member lets one loop read whichever field the case is about.
        float MultiPlatform::*value;
    } cases[] = {
        {"multiply, built-in range", 1, {0, 0}, 1.5f, 4.0f, &MultiPlatform::multiplier},
        {"multiply, editor range", 1, {2, 3}, 2.0f, 3.0f, &MultiPlatform::multiplier},
        {"add, built-in range", 2, {0, 0}, 1000.0f, 10000.0f, &MultiPlatform::addition},
        {"add, a range with one end 0 is used as it stands", 2, {0, 5}, 0.0f, 5.0f, &MultiPlatform::addition},
        {"percentage ignores the range", 3, {100, 200}, 0.5f, 2.0f, &MultiPlatform::percent},
        {"a kind past 3 doubles", 7, {0, 0}, 2.0f, 2.0f, &MultiPlatform::multiplier},
    };
    MultiPlatform& gate = Gate("Gate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int draw = 0; draw < 200; ++draw) {
            gate.ClearPlatform();
            gate.SetPlatform(c.choise, c.range);
            ASSERT_TRUE(gate.charge);
            const float v = gate.*c.value;
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            if (c.value == &MultiPlatform::addition) {
                EXPECT_EQ(v, engine::Mathf::RoundToEven(v));
            } else {
                // Cut (not rounded) to whole hundredths.
                EXPECT_NEAR(v * 100.0f, std::round(v * 100.0f), 1e-3f) << v;
            }
            // A draw can land on the value that means no bonus, such as an addition of 0 from {0,
            // 5}. Then no kind is active and the count is not checked.
            if (v > (c.value == &MultiPlatform::multiplier ? 1.0f : 0.0f)) {
                EXPECT_EQ(ActiveKinds(gate), 1);
            }
        }
    }
}

TEST_F(MultiPlatformTest, KindZeroDrawsEveryKindAboutAsOftenAndLogsIt) {
    MultiPlatform& gate = Gate("Gate");
    int kinds[3] = {0, 0, 0};
    for (int draw = 0; draw < 3000; ++draw) {
        gate.SetPlatform(0, {0, 0});
        // The built-in ranges start at 1.5 and 1000, so a drawn multiplier or addition is sure to
        // be above its resting value and the kind can be told from the fields.
        kinds[gate.multiplier > 1.0f ? 0 : gate.addition > 0.0f ? 1 : 2] += 1;
    }
    // With 3000 draws a kind's count has a standard deviation of about 26, so 120 leaves room for
    // more than four of them.
    for (int k : kinds) EXPECT_NEAR(k, 1000, 120);
    EXPECT_TRUE(engine::Debug::Contains("choise: 1"));
    EXPECT_TRUE(engine::Debug::Contains("choise: 3"));
}

TEST_F(MultiPlatformTest, TheLabelShowsTheBonusInShortNumbers) {
    struct Case {
        int choise;
        Vector2 range;
        // Equal ends fix the draw, so the label is known exactly. {0.5, 1} can never exceed 1, and
        // an addition from {-3, 0.4} is a whole number no greater than 0, so neither gives a
        // bonus.
        const char* label;
    } cases[] = {
        {1, {2.5f, 2.5f}, "x2.5"},
        {1, {1.57f, 1.57f}, "x1.57"},  // cut to 1.5699999 in float
        {2, {4521, 4521}, "+4521"},
        {1, {0.5f, 1.0f}, "?"},        // no bonus of its own: the editor's text stays
        {2, {-3, 0.4f}, "?"},
    };
    for (const auto& c : cases) {
        // A new gate for each case, because the draw and the label belong to a gate's start.
        MultiPlatform& gate = Gate("Gate");
        gate.modder = c.choise;
        gate.amount = c.range;
        game.Frame();
        EXPECT_EQ(gate.Text->text, c.label) << c.label;
    }
    // A percentage is a whole number of per cent, however the float falls.
    for (int draw = 0; draw < 100; ++draw) {
        MultiPlatform& gate = Gate("Percent");
        gate.modder = 3;
        game.Frame();
        const std::string& label = gate.Text->text;
        ASSERT_EQ(label.front(), '+');
        ASSERT_EQ(label.back(), '%');
        // `stoi` stops at the first character that is no digit. A label like "+75.5%" would give
        // 75, be rebuilt as "+75%" and fail the comparison.
        const int percent = std::stoi(label.substr(1));
        std::string whole = std::to_string(percent);  // appended: g++ 12 misreads "+" + string as an overlap
        whole.insert(whole.begin(), '+');
        whole.push_back('%');
        EXPECT_EQ(label, whole);
        EXPECT_GE(percent, 50);
        EXPECT_LE(percent, 200);
    }
}

TEST_F(MultiPlatformTest, PassingAGateAppliesItsBonusAndDarkensThePair) {
    struct Case {
        const char* name;
        float multiplier, addition, percent;
        float power, after;
    } cases[] = {
        {"multiply", 2.5f, 0, 0, 10, 25},
        {"add", 1, 1500, 0, 10, 1510},
        {"percentage", 1, 0, 0.75f, 100, 175},
        {"power 0 stays 0 through a multiply", 3, 0, 0, 0, 0},
        {"power 0 stays 0 through a percentage", 1, 0, 0.5f, 0, 0},
        {"a multiplier at 1 or below leaves power", 0.8f, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.device().ClearPlayed();
        MultiPlatform& a = Gate("A");
        MultiPlatform& b = Gate("B");
        // Linked both ways, though only `a` is passed: that `b` goes dark as well shows the link
        // at work.
        a.OtherPlatform = &b;
        b.OtherPlatform = &a;
        a.multiplier = c.multiplier;
        a.addition = c.addition;
        a.percent = c.percent;
        game::Player& hero = Hero(c.power);
        // Called before any frame has run, so the values written above are not replaced by a draw
        // at the start.
        a.Check(hero);
        EXPECT_FLOAT_EQ(hero.power, c.after);
        EXPECT_EQ(hero.textPower->text, engine::ToFixed(c.after, 0)) << "the power label is refreshed";
        EXPECT_FALSE(a.charge);
        EXPECT_FALSE(b.charge);
        EXPECT_FALSE(a.myCanvas->activeSelf());
        EXPECT_FALSE(b.myCanvas->activeSelf());
        EXPECT_EQ(Played(), std::vector<std::string>{"gate"}) << "the sound plays even without a bonus";
        a.Check(hero);
        b.Check(hero);
        EXPECT_FLOAT_EQ(hero.power, c.after) << "a spent pair changes nothing";
        EXPECT_EQ(Played().size(), 1u) << "and plays nothing";
    }
}

TEST_F(MultiPlatformTest, ALoneGateSpendsItself) {
    // `OtherPlatform` stays unset, so the gate has to manage without a partner.
    MultiPlatform& gate = Gate("Lone");
    gate.multiplier = 2.0f;
    game::Player& hero = Hero(7);
    gate.Check(hero);
    EXPECT_FLOAT_EQ(hero.power, 14.0f);
    EXPECT_FALSE(gate.charge);
}

} // namespace
