#pragma once
#include <map>
#include <string>
#include <string_view>

#include "game/core/RunStats.h"

namespace engine {
class App;
}

namespace game {

// What the fighting of a run came to, for the run report: enemies spawned, knocked out and the
// shots they fired by kind (the component's type name; a turret's shots count for its Cannon), damage dealt to enemies and taken by the hero, in health
// units as the victims accepted them (a hit on a knocked-out actor counts for nothing).
class CombatTally {
public:
    struct Kind {
        int spawned = 0;
        int knockedOut = 0;
        int fired = 0;  // shots
    };

    static void Spawned(std::string_view kind) { kinds_[std::string(kind)].spawned++; }
    static void KnockedOut(std::string_view kind) { kinds_[std::string(kind)].knockedOut++; }
    static void Fired(std::string_view kind) { kinds_[std::string(kind)].fired++; }
    static void Dealt(float amount) { dealt_ += amount; }
    static void Taken(float amount) {
        taken_ += amount;
        if (RunStats::Visit* visit = RunStats::Current()) {
            visit->taken += amount;
            ++visit->hurts;
        }
    }

    static const std::map<std::string, Kind, std::less<>>& kinds() { return kinds_; }
    static int spawned();
    static int knockedOut();
    static double dealt() { return dealt_; }
    static double taken() { return taken_; }
    // Back to nothing (tests).
    static void Reset();

private:
    static inline std::map<std::string, Kind, std::less<>> kinds_;
    static inline double dealt_ = 0.0;
    static inline double taken_ = 0.0;
};

// The run report's `enemies` (spawned and knocked out, in all and by kind, shots fired by kind; turrets destroyed and
// runners knocked out by name) and `damage` (dealt and taken) sections.
void AddCombatReport(engine::App& app);

} // namespace game
