#pragma once
#include "game/core/GameState.h"

namespace game {

// What happened in this run, for the run report: counted where it happens, never read by play.
// Views of the running world's game (GameState).
struct RunStats {
    static constexpr StateView<&RunCounts::stagesWon> stagesWon{};  // stages the manager ended in victory
    static constexpr StateView<&RunCounts::deaths> deaths{};        // deaths the manager took (one per life)
    static constexpr StateView<&RunCounts::playerOn> playerOn{};    // hub events raised, by kind
    static constexpr StateView<&RunCounts::playerOff> playerOff{};
    static constexpr StateView<&RunCounts::playerStart> playerStart{};

    // One scene's stay: begun by a stage's manager or the kingdom's bounty evaluation, so a run
    // can be read stage by stage (what the hero brought to the finish, what it cost) and visit
    // by visit (the tiers the bounty bought).
    using Visit = RunCounts::Visit;
    static constexpr StateView<&RunCounts::visits> visits{};

    static void BeginVisit(int scene) { visits.get().push_back({.scene = scene}); }
    // The stay under way; nullptr before the first scene that keeps one.
    static Visit* Current() {
        std::vector<Visit>& all = visits.get();
        return all.empty() ? nullptr : &all.back();
    }
};

} // namespace game
