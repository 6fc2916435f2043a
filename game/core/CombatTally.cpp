/*
 * Sums the per-kind combat counts and adds them to the run report as two sections. The totals are
 * not stored: each call walks the map of kinds, so they agree with the per-kind rows listed beside
 * them.
 */
#include "game/core/CombatTally.h"

#include "engine/app/App.h"

namespace game {

int CombatTally::spawned() {
    int n = 0;
    for (const auto& [name, kind] : kinds()) n += kind.spawned;
    return n;
}

int CombatTally::knockedOut() {
    int n = 0;
    for (const auto& [name, kind] : kinds()) n += kind.knockedOut;
    return n;
}

void AddCombatReport(engine::App& app) {
    app.AddReportSection("enemies", [] {
        engine::ReportSection section{{"spawned", CombatTally::spawned()}, {"knockedOut", CombatTally::knockedOut()}};
        // Turrets stay as wrecks and runners go in one piece: both counted as knocked out.
        const auto& kinds = CombatTally::kinds();
        // A kind enters the map only when something is first counted for it, so a run without any
        // reports 0 here.
        const auto count = [&kinds](const char* kind) {
            const auto it = kinds.find(kind);
            return it == kinds.end() ? 0 : it->second.knockedOut;
        };
        section.emplace_back("turretsDestroyed", count("Cannon"));
        section.emplace_back("runnersKnockedOut", count("Ork"));
        // Inside this loop `count` is the kind's record and hides the lambda above. The map is
        // sorted, so rows come in name order.
        for (const auto& [kind, count] : CombatTally::kinds()) {
            section.emplace_back(kind + ".spawned", count.spawned);
            section.emplace_back(kind + ".knockedOut", count.knockedOut);
            section.emplace_back(kind + ".fired", count.fired);
        }
        return section;
    });
    app.AddReportSection("damage", [] {
        return engine::ReportSection{{"dealt", static_cast<float>(CombatTally::dealt())},
                                     {"taken", static_cast<float>(CombatTally::taken())}};
    });
}

} // namespace game
