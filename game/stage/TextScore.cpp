#include "game/stage/TextScore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/TextFormat.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Macros.h"
#include "game/player/Player.h"
#include "game/services/StartAnalytics.h"

namespace game {

namespace {

// Truncated toward zero, held within the int range (not a number: 0). Power has no upper bound,
// and a plain conversion past the range is undefined and in practice wraps negative.
int SaturatedInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

int SaturatedSum(int a, int b) { return SaturatedInt(static_cast<double>(a) + static_cast<double>(b)); }

} // namespace

void TextScore::Reflect(engine::TypeDecl& d) {
    d.Field("thePlayer", &TextScore::thePlayer).Optional();
    d.Field("myText", &TextScore::myText);
    d.Field("multiText", &TextScore::multiText);
    d.Field("scoreCurrent", &TextScore::scoreCurrent);
    d.Field("scoreFinal", &TextScore::scoreFinal);
    d.Field("scorePlayer", &TextScore::scorePlayer);
    d.Field("scoreCount", &TextScore::scoreCount);
    d.Field("timer", &TextScore::timer);
    d.Field("timerSet", &TextScore::timerSet);
    d.Field("timerDelay", &TextScore::timerDelay);
    d.Operation("UpdateUI", &TextScore::UpdateUI);
}

int TextScore::StageBounty() const {
    // The product in single precision, as the multiplier is a float.
    return SaturatedInt(Macros::ScoreMultiplier * static_cast<float>(scorePlayer));
}

void TextScore::UpdateUI() { myText->text = engine::FormatText("Bounty: {0}", scoreCount); }

void TextScore::Start() {
    // 1. The hero's power; without a hero the tally goes, adding nothing.
    const auto hero = engine::GameObject::FindWithTag("Player");
    thePlayer = hero ? hero->GetComponent<Player>() : engine::Handle<Player>();
    if (thePlayer) scorePlayer = SaturatedInt(thePlayer->power);
    else engine::Destroy(&gameObject());
    // 2-4. The bounty is committed before any animation.
    scoreCurrent = scoreCount = Macros::ScoreBounty;
    scoreFinal = SaturatedSum(Macros::ScoreBounty, StageBounty());
    Macros::ScoreBounty = scoreFinal;
    // 5-7.
    timer = timerSet;
    UpdateUI();
    multiText->text = engine::FormatText("x{0}", Macros::ScoreMultiplier);
}

void TextScore::Update() {
    const float dt = engine::Time::deltaTime();
    if (timerDelay > 0.0f) {
        timerDelay -= dt;
        return;
    }
    if (!(timer > 0.0f)) return;
    timer -= dt;
    if (timer <= 0.0f) {
        timer = 0.0f;
        StartAnalytics::ReportScoring(static_cast<float>(StageBounty()));
    }
    const float t = std::clamp(timer / timerSet, 0.0f, 1.0f);
    scoreCount = SaturatedInt((static_cast<double>(scoreCurrent) - scoreFinal) * t + scoreFinal);
    if (thePlayer) thePlayer->power = t * static_cast<float>(scorePlayer);
    UpdateUI();
    if (thePlayer) thePlayer->UpdateUI();
}

} // namespace game
