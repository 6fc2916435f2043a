/*
 * Settles the pending bounty in Start, then replays the result on screen in Update. Both run the
 * same Count steps with one Macros::TierUp after each slice: outcome_ goes to its end in a loop
 * and is saved, while count_ advances one slice a frame. Until the replay ends, Macros::Tier
 * follows what is shown and Score already includes the bounty. OnDestroy closes that gap if the
 * object goes early.
 */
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
    // Start reads the tier, fill, score and bounty from Macros, so they are loaded a step earlier.
    Macros::Load();
}

void EvaluateBounty::Start() {
    RunStats::BeginVisit(0, engine::Time::timeAsDouble());
    // Taken before ScoreBounty is cleared below; the replay has no other source for the whole
    // bounty.
    count_ = Count{Macros::ScoreBounty, timer, 0, Macros::Tier, Macros::ScoreFill};
    scoreBounty = static_cast<float>(Macros::ScoreBounty);
    scoreTotal = static_cast<float>(Macros::Score);
    amount = scoreBounty / timer;
    progress = static_cast<float>(Macros::ScoreFill);
    progressMin = static_cast<float>(Macros::GetScoreLevel(Macros::Tier));
    progressMax = static_cast<float>(Macros::GetScoreLevel(SaturatingAdd(Macros::Tier, 1)));
    UpdateUI();
    // The store takes the whole visit at once: the count that follows only shows the way there.
    outcome_ = count_;
    // A zero bounty is over at once, so the loop is skipped and the tier and fill are saved as
    // they were.
    while (!outcome_.Over()) {
        outcome_.Slice();
        Macros::TierUp(outcome_.tier, outcome_.fill);
    }
    // scoreTotal keeps the old score copied above, which lets the label climb while Score is
    // already final.
    Macros::Score = SaturatingAdd(Macros::Score, Macros::ScoreBounty);
    Macros::ScoreBounty = 0;
    Macros::SaveVisit(outcome_.tier, SaturatingInt(static_cast<double>(outcome_.fill)));
}

// Left before the count was over: the game goes on from where the store has it.
void EvaluateBounty::OnDestroy() {
    if (count_.Over()) return;  // also before the opening: nothing counted yet
    // Macros::Tier had been raised only as far as the replay got, and ScoreFill still held its
    // opening value. Score and ScoreBounty were settled in Start.
    Macros::Tier = outcome_.tier;
    Macros::ScoreFill = SaturatingInt(static_cast<double>(outcome_.fill));
}

void EvaluateBounty::UpdateUI() {
    const int band = Macros::Band(Macros::Tier);
    // Bands past the list share its last title: with 5 titles, band 12 gives min(12, 4) = 4.
    const std::string& title = titleName[static_cast<std::size_t>(std::min(band, static_cast<int>(titleName.size()) - 1))];
    textTitle->text = title;
    std::vector<std::string>& shown = titlesShown.get();
    if (std::find(shown.begin(), shown.end(), title) == shown.end()) shown.push_back(title);
    ShowTier();
    textBounty->text = engine::FormatText(TextScore::BountyLabel, scoreBounty);
    ShowTotal();
    textProgress->text = engine::FormatText("{0} / {1}", progress, progressMax);
    barProgress->UpdateBar(progress, progressMax);
    if (scoreBounty <= 0.0f) textBounty->gameObject().SetActive(false);
}

void EvaluateBounty::Update() {
    if (timerDelay > 0.0f) {
        // The frame that uses up the delay still returns, so the first slice moves on the next
        // one.
        timerDelay -= engine::Time::deltaTime();
        return;
    }
    if (!progressCheck) return;
    // Reached when the visit brought no bounty: the evaluation finishes without a transfer.
    if (scoreBounty <= 0.0f) {
        Finished();
        return;
    }
    TransferSlice();
    // Tested once per slice, exactly as in Start's loop. Raising several tiers in one frame here
    // would part the replay from the saved outcome.
    if (Macros::TierUp(count_.tier, count_.fill)) TierUp();
    RefreshRunningLabels();
    if (scoreBounty > 0.0f) return;
    EndTransfer();
}

void EvaluateBounty::TransferSlice() {
    const long long slice = count_.Slice();
    // Recomputed from the whole-number count, so it reaches exactly 0 at the last slice, which is
    // what Update tests for.
    scoreBounty = static_cast<float>(count_.bounty - count_.Moved(count_.done));
    scoreTotal += static_cast<float>(slice);
    progress = static_cast<float>(count_.fill);
}

void EvaluateBounty::TierUp() {
    // Set first, because UpdateCastle and ShowTier read Macros::Tier: going from 9 to 10 is what
    // earns another castle piece.
    Macros::Tier = count_.tier;
    ++tierUps;
    if (RunStats::Visit* visit = RunStats::Current()) ++visit->tierUps;
    theCastle->UpdateCastle();
    // TransferSlice copied the fill before Macros::TierUp was applied to it, so it is read again.
    progress = static_cast<float>(count_.fill);
    progressMin = static_cast<float>(Macros::GetScoreLevel(Macros::Tier));
    progressMax = static_cast<float>(Macros::GetScoreLevel(SaturatingAdd(Macros::Tier, 1)));
    ShowTier();
    ManagerAudio::Play(SFX[0], 1.0f);
    StartAnalytics::ReportLevelUp(Macros::Tier);
}

// Works on running totals, so rounding never accumulates: a bounty of 7 over 3 slices gives 2, 4
// and 7. A fractional slice count such as 2.5 is complete at k = 3. The product is taken in
// double, where it cannot overflow an int.
long long EvaluateBounty::Count::Moved(int k) const {
    if (static_cast<float>(k) >= slices) return bounty;
    return std::min<long long>(bounty, static_cast<long long>(static_cast<double>(bounty) * k / static_cast<double>(slices)));
}

// The slice is the difference of two running totals: 7 over 3 moves 2, 2 and 3. A small bounty
// leaves many slices at zero; 2 over 300 moves 1 at the 150th and 1 at the 300th.
long long EvaluateBounty::Count::Slice() {
    const long long before = Moved(done);
    ++done;
    const long long slice = Moved(done) - before;
    fill += slice;
    return slice;
}


void EvaluateBounty::RefreshRunningLabels() {
    textBounty->text = engine::FormatText(TextScore::BountyLabel, SaturatingInt(scoreBounty));
    ShowTotal();
    textProgress->text = engine::FormatText("{0} / {1}", SaturatingInt(progress), SaturatingInt(progressMax));
    barProgress->UpdateBar(progress, progressMax);
}

void EvaluateBounty::EndTransfer() {
    Macros::ScoreFill = SaturatingInt(static_cast<double>(count_.fill));
    // Adding slices to a float can lose units, as 16777216 + 1 stays 16777216, so the label ends
    // on the stored integer score instead.
    scoreTotal = static_cast<float>(Macros::Score);
    ShowTotal();
    textBounty->gameObject().SetActive(false);
    Finished();
}

// Reached once per evaluation, since clearing progressCheck stops Update from coming back. The
// castle's piece count is final here because the tier-ups are done.
void EvaluateBounty::Finished() {
    if (RunStats::Visit* visit = RunStats::Current()) visit->castlePieces = Castle::piecesShown;
    ManagerAudio::Play(SFX[1], 1.0f);
    progressCheck = false;
    ButtonAdventure->SetActive(true);
}

// Splits the tier in two: 37 reads "tier 3." with 7 beside it.
void EvaluateBounty::ShowTier() {
    textTier->text = engine::FormatText("tier {0}.", Macros::Band(Macros::Tier));
    textSubTier->text = std::to_string(Macros::Tier % Macros::TiersPerPiece);
}

void EvaluateBounty::ShowTotal() { textTotal->text = "Glory: " + engine::ToFixed(scoreTotal, 0); }

} // namespace game
