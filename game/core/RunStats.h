#pragma once
#include <array>
#include <vector>

namespace game {

// What happened in this run, for the run report: counted where it happens, never read by play.
struct RunStats {
    // What hurt the hero, so a run can tell a fall off the course from a fight or a trap: each
    // thing that hurts the hero says so just before its hit, and the manager counts the death
    // against the last one said.
    enum class Harm { Fall, Enemy, Hazard };
    static constexpr int HarmCount = 3;
    static constexpr const char* HarmName(Harm h) { return h == Harm::Fall ? "fall" : h == Harm::Enemy ? "enemy" : "hazard"; }

    static inline int stagesWon = 0;    // stages the manager ended in victory
    static inline int deaths = 0;       // deaths the manager took (one per life)
    static inline std::array<int, HarmCount> deathsBy{};  // the same, by what dealt the last hit
    static inline Harm harm = Harm::Enemy;                // what hurt the hero last
    static inline int playerOn = 0;     // hub events raised, by kind
    static inline int playerOff = 0;
    static inline int playerStart = 0;

    // Said by a fall net, an enemy's strike or shot, a trap, right before it hurts the hero.
    static void Blame(Harm h) { harm = h; }

    // One scene's stay: begun by a stage's manager or the kingdom's bounty evaluation, so a run
    // can be read stage by stage (what the hero brought to the finish, what it cost) and visit
    // by visit (the tiers the bounty bought).
    struct Visit {
        int scene = 0;
        double began = 0.0;       // the run's clock when the scene started, seconds
        double wonAfter = -1.0;   // seconds from the start to the finish; -1 when not won
        bool won = false;
        float power = 0.0f;       // the hero's power as it reached the finish
        float multiplier = 0.0f;  // the finish zone's
        int bounty = 0;           // what the win panel's tally adds
        int deaths = 0;
        std::array<int, HarmCount> deathsBy{};
        int hurts = 0;            // hits the hero took
        double taken = 0.0;       // health those hits took
        int tierUps = 0;          // in the kingdom
        int castlePieces = -1;    // standing when the kingdom's count ended; -1 before that
    };
    static inline std::vector<Visit> visits;

    static void BeginVisit(int scene, double now) { visits.push_back({.scene = scene, .began = now}); }
    // The stay under way; nullptr before the first scene that keeps one.
    static Visit* Current() { return visits.empty() ? nullptr : &visits.back(); }
    // A death of the hero, counted against what hurt it last.
    static void CountDeath() {
        ++deaths;
        ++deathsBy[static_cast<std::size_t>(harm)];
        if (Visit* v = Current()) {
            ++v->deaths;
            ++v->deathsBy[static_cast<std::size_t>(harm)];
        }
    }
};

} // namespace game
