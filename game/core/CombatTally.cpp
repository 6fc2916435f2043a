#include "game/core/CombatTally.h"

#include "engine/app/App.h"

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

void AddCombatReport(engine::App& app) {
    app.AddReportSection("enemies", [] {
        engine::ReportSection section{{"spawned", CombatTally::spawned()}, {"knockedOut", CombatTally::knockedOut()}};
        for (const auto& [kind, count] : CombatTally::kinds()) {
            section.emplace_back(kind + ".spawned", count.spawned);
            section.emplace_back(kind + ".knockedOut", count.knockedOut);
        }
        return section;
    });
    app.AddReportSection("damage", [] {
        return engine::ReportSection{{"dealt", static_cast<float>(CombatTally::dealt())},
                                     {"taken", static_cast<float>(CombatTally::taken())}};
    });
}

} // namespace game
