#include "game/core/Macros.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "game/core/Saturating.h"

namespace game {

int Macros::GetScoreLevel(int tier) {
    const float cost = std::pow(static_cast<float>(tier), rate[static_cast<std::size_t>(Difficulty)]) * 1000.0f;
    // A negative tier (only from a tampered store) gives NaN, and a huge one overflows an int;
    // converting either would be undefined, so they come back as the nearest sane cost.
    if (!(cost > 0.0f)) return 0;
    if (cost >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(cost);
}

int Macros::Band(int tier) {
    return std::max(0, static_cast<int>(std::floor(static_cast<float>(tier) * (1.0f / TiersPerPiece))));
}

bool Macros::TierUp(int& tier, long long& fill) {
    const int next = SaturatingAdd(tier, 1);
    const long long cost = GetScoreLevel(next);
    if (cost <= 0 || fill < cost) return false;
    fill -= cost;
    tier = next;
    return true;
}

Macros::Reached Macros::TiersBought(int tier, long long fill, long long bounty) {
    Reached r{tier, 0, std::max(fill, 0LL) + std::max(bounty, 0LL)};
    while (r.tiers < MostTiers && TierUp(r.tier, r.fill)) ++r.tiers;
    return r;
}

bool Macros::Save() {
    engine::Prefs::SetInt("Score", Score);
    engine::Prefs::SetInt("ScoreFill", ScoreFill);
    engine::Prefs::SetInt("Tier", Tier);
    return engine::Prefs::Save();
}

void Macros::Load() {
    Score = engine::Prefs::GetInt("Score");
    ScoreFill = engine::Prefs::GetInt("ScoreFill");
    // A store edited to a negative tier still reads; the kingdom would index its titles with it.
    Tier = std::max(0, engine::Prefs::GetInt("Tier"));
}

bool Macros::SaveBounty() {
    engine::Prefs::SetInt(kScoreBountyKey, ScoreBounty);
    return engine::Prefs::Save();
}

bool Macros::SaveVisit(int tier, int fill) {
    engine::Prefs::SetInt("Score", Score);
    engine::Prefs::SetInt("ScoreFill", fill);
    engine::Prefs::SetInt("Tier", tier);
    engine::Prefs::DeleteKey(kScoreBountyKey);
    return engine::Prefs::Save();
}

void Macros::Reflect(engine::TypeDecl&) {}  // no fields: its state is the running game's

} // namespace game
