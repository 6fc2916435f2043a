#pragma once
#include <vector>

namespace game {

// What happened in this run, for the run report: counted where it happens, never read by play.
struct RunStats {
    static inline int stagesWon = 0;    // stages the manager ended in victory
    static inline int deaths = 0;       // deaths the manager took (one per life)
    static inline int playerOn = 0;     // hub events raised, by kind
    static inline int playerOff = 0;
    static inline int playerStart = 0;

    // One scene's stay: begun by a stage's manager or the kingdom's bounty evaluation, so a run
    // can be read stage by stage (what the hero brought to the finish, what it cost) and visit
    // by visit (the tiers the bounty bought).
    struct Visit {
        int scene = 0;
        bool won = false;
        float power = 0.0f;       // the hero's power as it reached the finish
        float multiplier = 0.0f;  // the finish zone's
        int bounty = 0;           // what the win panel's tally adds
        int deaths = 0;
        int hurts = 0;            // hits the hero took
        double taken = 0.0;       // health those hits took
        int tierUps = 0;          // in the kingdom
    };
    static inline std::vector<Visit> visits;

    static void BeginVisit(int scene) { visits.push_back({.scene = scene}); }
    // The stay under way; nullptr before the first scene that keeps one.
    static Visit* Current() { return visits.empty() ? nullptr : &visits.back(); }
};

} // namespace game
