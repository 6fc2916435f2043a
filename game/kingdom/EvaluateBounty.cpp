#include "game/kingdom/EvaluateBounty.h"

#include <algorithm>
#include <cmath>

#include "engine/math/TextFormat.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Macros.h"
#include "game/core/RunStats.h"
#include "game/core/Saturating.h"
#include "game/kingdom/Castle.h"
#include "game/services/ManagerAudio.h"
#include "game/services/StartAnalytics.h"
#include "game/stage/Healthbar.h"
#include "game/stage/TextScore.h"

namespace game {

void EvaluateBounty::Reflect(engine::TypeDecl& d) {
    d.Field("SFX", &EvaluateBounty::SFX);
    d.Field("ButtonAdventure", &EvaluateBounty::ButtonAdventure);
    d.Field("theCastle", &EvaluateBounty::theCastle);
    d.Field("barProgress", &EvaluateBounty::barProgress);
    d.Field("textProgress", &EvaluateBounty::textProgress);
    d.Field("textTitle", &EvaluateBounty::textTitle);
    d.Field("textTotal", &EvaluateBounty::textTotal);
    d.Field("textBounty", &EvaluateBounty::textBounty);
    d.Field("textTier", &EvaluateBounty::textTier);
    d.Field("textSubTier", &EvaluateBounty::textSubTier);
    d.Field("titleName", &EvaluateBounty::titleName);
    d.Field("scoreBounty", &EvaluateBounty::scoreBounty);
    d.Field("scoreTotal", &EvaluateBounty::scoreTotal);
    d.Field("amount", &EvaluateBounty::amount);
    d.Field("progress", &EvaluateBounty::progress);
    d.Field("progressMin", &EvaluateBounty::progressMin);
    d.Field("progressMax", &EvaluateBounty::progressMax);
    d.Field("timer", &EvaluateBounty::timer);
    d.Field("timerDelay", &EvaluateBounty::timerDelay);
    d.Field("progressCheck", &EvaluateBounty::progressCheck);
    d.Operation("UpdateUI", &EvaluateBounty::UpdateUI);
    // The slice is the bounty over `timer`, and the lists are indexed without a test.
    d.Check("timer", +[](const EvaluateBounty& e) -> std::string {
        return std::isfinite(e.timer) && e.timer > 0.0f ? "" : "a number of frames above 0";
    });
    d.Check("SFX", +[](const EvaluateBounty& e) -> std::string {
        return e.SFX.size() >= 2 ? "" : "two sound clips (tier-up, evaluation finished)";
    });
    d.Check("titleName", +[](const EvaluateBounty& e) -> std::string { return e.titleName.empty() ? "at least one title" : ""; });
}

void EvaluateBounty::Awake() {
    Macros::Load();
}

void EvaluateBounty::Start() {
    RunStats::BeginVisit(0);
    scoreBounty = static_cast<float>(Macros::ScoreBounty);
    scoreTotal = static_cast<float>(Macros::Score);
    amount = scoreBounty / timer;
    progress = static_cast<float>(Macros::ScoreFill);
    progressMin = static_cast<float>(Macros::GetScoreLevel(Macros::Tier));
    progressMax = static_cast<float>(Macros::GetScoreLevel(SaturatingAdd(Macros::Tier, 1)));
    UpdateUI();
    Macros::Score = SaturatingAdd(Macros::Score, Macros::ScoreBounty);
    Macros::ScoreBounty = 0;
    Macros::Save();
}

void EvaluateBounty::UpdateUI() {
    const int band = Castle::Band(Macros::Tier);
    const std::string& title = titleName[static_cast<std::size_t>(std::min(band, static_cast<int>(titleName.size()) - 1))];
    textTitle->text = title;
    if (std::find(titlesShown.begin(), titlesShown.end(), title) == titlesShown.end()) titlesShown.push_back(title);
    ShowTier();
    textBounty->text = engine::FormatText(TextScore::BountyLabel, scoreBounty);
    ShowTotal();
    textProgress->text = engine::FormatText("{0} / {1}", progress, progressMax);
    barProgress->UpdateBar(progress, progressMax);
    if (scoreBounty <= 0.0f) textBounty->gameObject().SetActive(false);
}

void EvaluateBounty::Update() {
    if (timerDelay > 0.0f) {
        timerDelay -= engine::Time::deltaTime();
        return;
    }
    if (!progressCheck) return;
    if (scoreBounty <= 0.0f) {
        Finished();
        return;
    }
    TransferSlice();
    if (progress >= progressMax) TierUp();
    RefreshRunningLabels();
    if (scoreBounty > 0.0f) return;
    EndTransfer();
}

void EvaluateBounty::TransferSlice() {
    scoreBounty -= amount;
    scoreTotal += amount;
    progress += amount;
}

void EvaluateBounty::TierUp() {
    Macros::Tier = SaturatingAdd(Macros::Tier, 1);
    // The fill carried into the new tier goes into the same save as the tier, so that a game
    // ended before the transfer's last save neither loses it nor starts below the tier's floor.
    Macros::ScoreFill = SaturatingInt(progress - progressMax);
    Macros::Save();
    ++tierUps;
    if (RunStats::Visit* visit = RunStats::Current()) ++visit->tierUps;
    theCastle->UpdateCastle();
    progress -= progressMax;
    progressMin = static_cast<float>(Macros::GetScoreLevel(Macros::Tier));
    progressMax = static_cast<float>(Macros::GetScoreLevel(SaturatingAdd(Macros::Tier, 1)));
    ShowTier();
    ManagerAudio::Play(SFX[0], 1.0f);
    StartAnalytics::ReportLevelUp(Macros::Tier);
}

void EvaluateBounty::RefreshRunningLabels() {
    textBounty->text = engine::FormatText(TextScore::BountyLabel, SaturatingInt(scoreBounty));
    ShowTotal();
    textProgress->text = engine::FormatText("{0} / {1}", SaturatingInt(progress), SaturatingInt(progressMax));
    barProgress->UpdateBar(progress, progressMax);
}

void EvaluateBounty::EndTransfer() {
    Macros::ScoreFill = SaturatingInt(progress);
    Macros::Save();
    scoreTotal = static_cast<float>(Macros::Score);
    ShowTotal();
    textBounty->gameObject().SetActive(false);
    Finished();
}

void EvaluateBounty::Finished() {
    ManagerAudio::Play(SFX[1], 1.0f);
    progressCheck = false;
    ButtonAdventure->SetActive(true);
}

void EvaluateBounty::ShowTier() {
    textTier->text = engine::FormatText("tier {0}.", Castle::Band(Macros::Tier));
    textSubTier->text = std::to_string(Macros::Tier % Castle::TiersPerPiece);
}

void EvaluateBounty::ShowTotal() { textTotal->text = "Glory: " + engine::ToFixed(scoreTotal, 0); }

} // namespace game
