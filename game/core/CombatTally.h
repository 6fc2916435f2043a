#pragma once
#include <map>
#include <string>
#include <string_view>

#include "game/core/GameState.h"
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
    using Kind = CombatCounts::Kind;

    static void Spawned(std::string_view kind) { Counts().kinds[std::string(kind)].spawned++; }
    static void KnockedOut(std::string_view kind) { Counts().kinds[std::string(kind)].knockedOut++; }
    static void Fired(std::string_view kind) { Counts().kinds[std::string(kind)].fired++; }
    static void Dealt(float amount) { Counts().dealt += amount; }
    static void Taken(float amount) {
        Counts().taken += amount;
        if (RunStats::Visit* visit = RunStats::Current()) {
            visit->taken += amount;
            ++visit->hurts;
        }
    }

    static const std::map<std::string, Kind, std::less<>>& kinds() { return Counts().kinds; }
    static int spawned();
    static int knockedOut();
    static double dealt() { return Counts().dealt; }
    static double taken() { return Counts().taken; }

private:
    // The running world's game keeps the counts.
    static CombatCounts& Counts() { return GameState::Current(); }
};

// The run report's `enemies` (spawned and knocked out, in all and by kind, shots fired by kind; turrets destroyed and
// runners knocked out by name) and `damage` (dealt and taken) sections.
void AddCombatReport(engine::App& app);

} // namespace game
