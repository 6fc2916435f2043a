#include "game/core/CombatTally.h"

namespace game {

int CombatTally::spawned() {
    int n = 0;
    for (const auto& [name, kind] : kinds_) n += kind.spawned;
    return n;
}

int CombatTally::knockedOut() {
    int n = 0;
    for (const auto& [name, kind] : kinds_) n += kind.knockedOut;
    return n;
}

void CombatTally::Reset() {
    kinds_.clear();
    dealt_ = 0.0;
    taken_ = 0.0;
}

} // namespace game
