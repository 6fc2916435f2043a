/*
 * Chooses a power bonus, shows it on a label and applies it to a passing player. SetPlatform
 * resets the three effect fields to values that do nothing and then sets one of them; Start and
 * Check find the active one by testing which lies above its neutral value. The charge flag lets a
 * gate pay once, and spending it also spends its partner.
 */
#include "game/course/MultiPlatform.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/services/ManagerAudio.h"

namespace game {

namespace {

// The engine's tolerance for vector equality.
bool IsZero(const engine::Vector2& v) { return v.x * v.x + v.y * v.y < 9.99999944e-11f; }

} // namespace

void MultiPlatform::Reflect(engine::TypeDecl& d) {
    d.Field("OtherPlatform", &MultiPlatform::OtherPlatform).Optional();
    d.Field("myCanvas", &MultiPlatform::myCanvas);
    d.Field("Text", &MultiPlatform::Text);
    d.Field("mySFX", &MultiPlatform::mySFX);
    d.Field("charge", &MultiPlatform::charge);
    d.Field("modder", &MultiPlatform::modder);
    d.Field("amount", &MultiPlatform::amount);
    d.Field("multiplier", &MultiPlatform::multiplier);
    d.Field("addition", &MultiPlatform::addition);
    d.Field("percent", &MultiPlatform::percent);
    d.Operation("ClearPlatform", &MultiPlatform::ClearPlatform);
}

void MultiPlatform::Start() {
    // The draw comes first: it overwrites any effect values from data, and the label lines below
    // read the result.
    SetPlatform(modder, amount);
    if (multiplier > 1.0f) Text->text = engine::FormatText("x{0}", multiplier);
    if (addition > 0.0f) Text->text = engine::FormatText("+{0}", addition);
    // Seven digits hide the float error of a multiplier (1.5699999 shows as 1.57) but not of a
    // fraction times 100 (0.73 gives 72.99999): the raise is shown to a thousandth of a per cent.
    if (percent > 0.0f) Text->text = engine::FormatText("+{0}%", std::round(static_cast<double>(percent) * 1e5) / 1e3);
}

// Sets numbers and charge only. The label text is written by Start, and a canvas that
// ClearPlatform hid is not shown again here.
void MultiPlatform::SetPlatform(int choise, engine::Vector2 range) {
    charge = true;
    if (choise <= 0) {
        choise = engine::Random::Range(1, 4);
        engine::Debug::Log(engine::FormatText("choise: {0}", choise));
    }
    percent = 0.0f;
    multiplier = 1.0f;
    addition = 0.0f;
    const bool builtIn = IsZero(range);
    switch (choise) {
    // This kind ignores `range`. A draw of 0.7384 is cut to 0.73, a raise of 73 %.
    case 3: percent = std::floor(engine::Random::Range(0.5f, 2.0f) * 100.0f) * 0.01f; break;
    case 2: {
        const float r = builtIn ? engine::Random::Range(1000.0f, 10000.0f) : engine::Random::Range(range.x, range.y);
        // A tie goes to the even neighbour: 2500.5 becomes 2500.
        addition = engine::Mathf::RoundToEven(r);
        break;
    }
    case 1: {
        const float r = builtIn ? engine::Random::Range(1.5f, 4.0f) : engine::Random::Range(range.x, range.y);
        // Cut, not rounded, to two decimals: 2.718 gives 2.71. A custom range that yields 1 or
        // less makes a gate without effect in Check.
        multiplier = std::floor(r * 100.0f) * 0.01f;
        break;
    }
    default: multiplier = 2.0f; break;
    }
}

void MultiPlatform::ClearPlatform() {
    charge = false;
    myCanvas->SetActive(false);
}

void MultiPlatform::Check(Player& player) {
    if (!charge) return;
    // Power is written directly and not through AddPower, so the air combo does not apply, and the
    // label needs the UpdateUI call at the end. From 1000, a multiplier of 2.5 gives 2500 and a
    // percent of 0.5 gives 1500.
    if (multiplier > 1.0f) player.power = player.power * multiplier;
    if (addition > 0.0f) player.power = player.power + addition;
    if (percent > 0.0f) player.power = player.power + player.power * percent;
    ManagerAudio::Play(mySFX, 1.0f);
    ClearPlatform();
    // The partner goes dark without paying. The link is followed one way, so both gates must name
    // each other for either to spend the pair.
    if (OtherPlatform) OtherPlatform->ClearPlatform();
    player.UpdateUI();
}

} // namespace game
