#pragma once
#include "game/core/GameState.h"

namespace game {

// What happened in this run, for the run report: counted where it happens, never read by play.
// Views of the running world's game (GameState).
struct RunStats {
    // What hurt the hero, so a run can tell a fall off the course from a fight or a trap: each
    // thing that hurts the hero says so just before its hit (Blame), and the manager counts the
    // death against the last one said.
    using Harm = RunCounts::Harm;
    static constexpr int HarmCount = RunCounts::HarmCount;
    static constexpr const char* HarmName(Harm h) { return h == Harm::Fall ? "fall" : h == Harm::Enemy ? "enemy" : "hazard"; }

    static constexpr StateView<&RunCounts::stagesWon> stagesWon{};  // stages the manager ended in victory
    static constexpr StateView<&RunCounts::deaths> deaths{};        // deaths the manager took (one per life)
    static constexpr StateView<&RunCounts::deathsBy> deathsBy{};    // the same, by what dealt the last hit
    static constexpr StateView<&RunCounts::harm> harm{};            // what hurt the hero last
    static constexpr StateView<&RunCounts::playerOn> playerOn{};    // hub events raised, by kind
    static constexpr StateView<&RunCounts::playerOff> playerOff{};
    static constexpr StateView<&RunCounts::playerStart> playerStart{};

    // Said by a fall net, an enemy's strike or shot, a trap, right before it hurts the hero.
    static void Blame(Harm h) { harm = h; }

    // One scene's stay: begun by a stage's manager or the kingdom's bounty evaluation, so a run
    // can be read stage by stage (what the hero brought to the finish, what it cost) and visit
    // by visit (the tiers the bounty bought).
    using Visit = RunCounts::Visit;
    static constexpr StateView<&RunCounts::visits> visits{};

    static void BeginVisit(int scene, double now) { visits.get().push_back({.scene = scene, .began = now}); }
    // The stay under way; nullptr before the first scene that keeps one.
    static Visit* Current() {
        std::vector<Visit>& all = visits.get();
        return all.empty() ? nullptr : &all.back();
    }
    // A death of the hero, counted against what hurt it last.
    static void CountDeath() {
        const auto h = static_cast<std::size_t>(harm.get());
        ++deaths;
        ++deathsBy.get()[h];
        if (Visit* v = Current()) {
            ++v->deaths;
            ++v->deathsBy[h];
        }
    }
};

} // namespace game
