#include "game/stage/BountyForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/math/TextFormat.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/Macros.h"

namespace game {

namespace {
constexpr int TiersPerPiece = 10;
// More tiers than any one visit's count raises (it raises at most one a frame): a bound, not a
// figure a player meets.
constexpr int MostTiers = 1000;
int Band(int tier) { return tier < 0 ? 0 : tier / TiersPerPiece; }
std::string Tiers(int n) { return n == 1 ? std::string("+1 tier") : engine::FormatText("+{0} tiers", n); }
} // namespace

void BountyForecast::Reflect(engine::TypeDecl& d) {
    d.Field("Text", &BountyForecast::Text);
    d.Field("castlePieces", &BountyForecast::castlePieces);
}

int BountyForecast::TiersBought(int tier, int fill, int bounty, int& leftOver) {
    double progress = static_cast<double>(std::max(fill, 0)) + std::max(bounty, 0);
    int tiers = 0;
    for (; tiers < MostTiers; ++tiers) {
        const int cost = Macros::GetScoreLevel(tier + tiers + 1);
        if (cost <= 0 || progress < cost) break;
        progress -= cost;
    }
    leftOver = static_cast<int>(progress);
    return tiers;
}

std::string BountyForecast::Line(int tier, int fill, int bounty) const {
    int leftOver = 0;
    const int tiers = TiersBought(tier, fill, bounty, leftOver);
    const int reached = tier + tiers;
    const int pieces = std::min(Band(reached), castlePieces) - std::min(Band(tier), castlePieces);
    if (pieces > 0) {
        const std::string what = pieces == 1 ? "a new castle piece!" : engine::FormatText("{0} castle pieces!", pieces);
        return "At the kingdom: " + Tiers(tiers) + "\nand " + what;
    }
    if (tiers > 0) {
        if (Band(reached) >= castlePieces) return "At the kingdom: " + Tiers(tiers) + "!";
        const int toPiece = (Band(reached) + 1) * TiersPerPiece - reached;
        return "At the kingdom: " + Tiers(tiers) + ",\n" +
               (toPiece == 1 ? std::string("1 more to the next castle piece") : engine::FormatText("{0} more to the next castle piece", toPiece));
    }
    const int cost = std::max(Macros::GetScoreLevel(tier + 1), 1);
    const int percent = static_cast<int>(std::floor(100.0 * std::max(leftOver, 0) / cost));
    return engine::FormatText("At the kingdom: {0}% of the next tier", percent);
}

void BountyForecast::Update() {
    const std::string line = Line(Macros::Tier, Macros::ScoreFill, Macros::ScoreBounty);
    if (Text->text != line) Text->text = line;
}

} // namespace game
