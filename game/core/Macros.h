#pragma once
#include <array>

#include "engine/scene/Behaviour.h"

namespace game {

// The game's progress, process-wide. Tier, Score and ScoreFill persist under "Tier", "Score" and
// "ScoreFill"; the rest lives only as long as the process. A behaviour type with no instance state.
class Macros : public engine::Behaviour {
public:
    static inline int Difficulty = 1;          // index into rate; nothing changes it
    static inline int Tier = 1;                // every ten tiers raise a castle piece and a title
    static inline int Score = 0;               // lifetime total of evaluated bounty
    static inline int ScoreFill = 0;           // bounty accumulated toward the next tier
    static inline int ScoreBounty = 0;         // bounty won since the kingdom last evaluated it
    static inline float ScoreMultiplier = 1.0f;  // multiplier of the last finish zone reached
    static inline int LightStage = -1;         // build index holding the light rune; -1: none yet
    static inline const std::array<float, 4> rate{1.0f, 1.15f, 1.4f, 2.0f};  // tier cost exponents

    // Bounty that reaching `tier` from the tier below costs: tier ^ rate[Difficulty] * 1000 in
    // single precision, truncated toward zero. 0 for tiers at or below 0; saturates at the
    // largest int instead of overflowing.
    static int GetScoreLevel(int tier);
    // Writes Score, ScoreFill and Tier, in that order, and makes the store durable at once.
    // False when the store could not be written (it reports why; the last good save stays).
    static bool Save();
    // Reads Score, ScoreFill and Tier; an absent key reads as 0, a negative Tier as 0. Touches
    // nothing else.
    static void Load();

    static void Reflect(engine::TypeDecl& decl);
};

} // namespace game
