/*
 * Builds one sentence about what the pending bounty will buy and rewrites it only when its inputs
 * change. Line picks the best news first: new castle pieces, then tiers gained, then the share of
 * the next tier.
 */
#include "game/stage/BountyForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/math/TextFormat.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/Macros.h"

namespace game {

namespace {
std::string Tiers(int n) { return n == 1 ? std::string("+1 tier") : engine::FormatText("+{0} tiers", n); }
} // namespace

void BountyForecast::Reflect(engine::TypeDecl& d) { d.Field("Text", &BountyForecast::Text); }

std::string BountyForecast::Line(int tier, int fill, int bounty) {
    const Macros::Reached bought = Macros::TiersBought(tier, fill, bounty);
    const int reached = bought.tier;
    const int band = Macros::Band(reached);
    // Both bands are capped at CastlePieces, so tiers past the finished castle add none: with a
    // cap of 5, going from band 4 to band 7 counts 5 - 4 = 1 piece.
    const int pieces = std::min(band, Macros::CastlePieces) - std::min(Macros::Band(tier), Macros::CastlePieces);
    if (pieces > 0) {
        const std::string what = pieces == 1 ? "a new castle piece!" : engine::FormatText("{0} castle pieces!", pieces);
        return "At the kingdom: " + Tiers(bought.tiers) + "\nand " + what;
    }
    if (bought.tiers > 0) {
        if (band >= Macros::CastlePieces) return "At the kingdom: " + Tiers(bought.tiers) + "!";
        // The first tier of the next band less the tier reached: with 3 tiers per piece, band 2
        // and tier 7 give 9 - 7 = 2 more.
        const int toPiece = (band + 1) * Macros::TiersPerPiece - reached;
        return "At the kingdom: " + Tiers(bought.tiers) + ",\n" +
               (toPiece == 1 ? std::string("1 more to the next castle piece") : engine::FormatText("{0} more to the next castle piece", toPiece));
    }
    // At least 1, so the division below is always defined.
    const int cost = std::max(Macros::GetScoreLevel(tier + 1), 1);
    // Rounded down, so 199 of 200 reads 99% and not 100%.
    const int percent = static_cast<int>(std::floor(100.0 * static_cast<double>(bought.fill) / cost));
    return engine::FormatText("At the kingdom: {0}% of the next tier", percent);
}

void BountyForecast::Update() {
    const Inputs now{Macros::Tier, Macros::ScoreFill, Macros::ScoreBounty};
    // The default Inputs are all zero, so without written_ a store of three zeros would never get
    // its first line.
    if (written_ && now == shown_) return;
    shown_ = now;
    written_ = true;
    Text->text = Line(now.tier, now.fill, now.bounty);
}

} // namespace game
