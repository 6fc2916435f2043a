#pragma once

namespace game {

// What happened in this run, for the run report: counted where it happens, never read by play.
struct RunStats {
    static inline int stagesWon = 0;    // stages the manager ended in victory
    static inline int deaths = 0;       // deaths the manager took (one per life)
    static inline int playerOn = 0;     // hub events raised, by kind
    static inline int playerOff = 0;
    static inline int playerStart = 0;
};

} // namespace game
