#include "game/stage/TextScore.h"

#include <algorithm>

#include "engine/math/TextFormat.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IHero.h"
#include "game/core/Macros.h"
#include "game/core/Saturating.h"
#include "game/services/StartAnalytics.h"

namespace game {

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

int TextScore::StageBounty(float power) {
    // The product in single precision, as the multiplier is a float.
    return SaturatingInt(Macros::ScoreMultiplier * static_cast<float>(SaturatingInt(power)));
}

int TextScore::StageBounty() const { return SaturatingInt(Macros::ScoreMultiplier * static_cast<float>(scorePlayer)); }

void TextScore::UpdateUI() { myText->text = engine::FormatText(BountyLabel, scoreCount); }

void TextScore::Start() {
    // 1. The hero's power; without a hero the tally goes, adding nothing.
    thePlayer = FindHero<IHero>();
    if (thePlayer) scorePlayer = SaturatingInt(thePlayer->Power());
    else engine::Destroy(&gameObject());
    // 2-4. The bounty is committed before any animation.
    scoreCurrent = scoreCount = Macros::ScoreBounty;
    scoreFinal = SaturatingAdd(Macros::ScoreBounty, StageBounty());
    Macros::ScoreBounty = scoreFinal;
    // Saved with it: stages chain on by themselves, and a game closed before the next kingdom
    // visit still brings the bounty there.
    Macros::SaveBounty();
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
    scoreCount = SaturatingInt((static_cast<double>(scoreCurrent) - scoreFinal) * t + scoreFinal);
    if (thePlayer) thePlayer->SetPower(t * static_cast<float>(scorePlayer));
    UpdateUI();
    if (thePlayer) thePlayer->UpdateUI();
}

} // namespace game
