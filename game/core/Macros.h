#pragma once
#include <array>

#include "engine/scene/Behaviour.h"
#include "game/core/GameState.h"

namespace game {

// The game's progress: views of the running world's game (GameState), the same in every scene
// of a run. Tier, Score and ScoreFill persist under "Tier", "Score" and "ScoreFill"; the pending
// bounty under "ScoreBounty" (absent reads 0), so that bounty won in stages is never lost before
// the kingdom has evaluated it; the rest lives only as long as the run. A behaviour type with no
// instance state.
class Macros : public engine::Behaviour {
public:
    static constexpr StateView<&Progress::Difficulty> Difficulty{};  // index into rate; nothing changes it
    static constexpr StateView<&Progress::Tier> Tier{};              // every ten tiers raise a castle piece and a title
    static constexpr StateView<&Progress::Score> Score{};            // lifetime total of evaluated bounty
    static constexpr StateView<&Progress::ScoreFill> ScoreFill{};    // bounty accumulated toward the next tier
    // Bounty won since the kingdom last evaluated it; a fresh game starts from the saved one.
    static constexpr StateView<&Progress::ScoreBounty> ScoreBounty{};
    static constexpr StateView<&Progress::ScoreMultiplier> ScoreMultiplier{};  // of the last finish zone reached
    static constexpr StateView<&Progress::LightStage> LightStage{};  // build index holding the light rune; -1: none yet
    static inline const std::array<float, 4> rate{1.0f, 1.15f, 1.4f, 2.0f};  // tier cost exponents

    static constexpr const char* kScoreBountyKey = "ScoreBounty";

    // Every ten tiers raise the next castle piece and the next title.
    static constexpr int TiersPerPiece = 10;
    // The kingdom castle's pieces; past the last, tiers raise no more. The castle refuses a scene
    // that gives it another number, so what a stage's win card promises is what the kingdom shows.
    static constexpr int CastlePieces = 13;
    // The band `tier` has reached, which picks the title and counts the castle pieces earned
    // (uncapped): tier x 0.1 in single precision, floored; 0 below tier 0 (only from an edited store).
    static int Band(int tier);

    // Bounty that reaching `tier` from the tier below costs: tier ^ rate[Difficulty] * 1000 in
    // single precision, truncated toward zero. 0 for tiers at or below 0; saturates at the
    // largest int instead of overflowing.
    static int GetScoreLevel(int tier);
    // The tier rule, one step: when `fill` has reached the cost of the tier after `tier`, that
    // tier is reached and the excess carries toward the next. True when it went up. A tier that
    // costs nothing (past a tier below 0) is never reached, and `tier` stops at the largest int.
    static bool TierUp(int& tier, long long& fill);
    // Where the tier rule takes `tier` with `fill` toward the next once `bounty` is added to the
    // fill (a negative fill or bounty counts as 0), a tier at a time. At most `MostTiers` of them,
    // far more than any bounty a player wins buys.
    struct Reached {
        int tier = 0;        // the tier reached
        int tiers = 0;       // how many it rose
        long long fill = 0;  // left toward the tier after
    };
    static constexpr int MostTiers = 1000;
    static Reached TiersBought(int tier, long long fill, long long bounty);
    // Writes Score, ScoreFill and Tier, in that order, and makes the store durable at once.
    // False when the store could not be written (it reports why; the last good save stays).
    static bool Save();
    // Reads Score, ScoreFill and Tier; an absent key reads as 0, a negative Tier as 0. Touches
    // nothing else.
    static void Load();
    // Writes ScoreBounty under "ScoreBounty" and makes the store durable: the score tally, when it
    // commits a stage's bounty.
    static bool SaveBounty();
    // The kingdom's opening save, in one transaction: Score (the visit's bounty already in it),
    // the tier and fill the visit's count ends with, and the pending bounty cleared.
    static bool SaveVisit(int tier, int fill);

    static void Reflect(engine::TypeDecl& decl);
};

} // namespace game
