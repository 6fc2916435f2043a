/*
 * Hooks the game's figures into the app's run report. One call hands the app a named callback for
 * each section or value. The callbacks capture nothing: when the app calls them, they read the
 * running world's game state through Macros and RunStats, or look up the hero. The figures are
 * therefore those of that moment, not of registration.
 */
#include "game/RunReport.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "game/core/IHero.h"
#include "game/core/Macros.h"
#include "game/core/RunStats.h"
#include "game/player/Player.h"

namespace game {

void AddRunReport(engine::App& app) {
    app.AddReportSection("macros", [] {
        return engine::ReportSection{{"Tier", Macros::Tier.get()},
                                     {"Score", Macros::Score.get()},
                                     {"ScoreFill", Macros::ScoreFill.get()},
                                     {"ScoreBounty", Macros::ScoreBounty.get()},
                                     {"ScoreMultiplier", Macros::ScoreMultiplier.get()},
                                     {"LightStage", Macros::LightStage.get()}};
    });
    app.AddReportSection("player", [] {
        const auto hero = FindHero<Player>();
        // Without a hero the section holds only present = false, and the early return keeps the
        // null hero from being dereferenced below.
        if (!hero) return engine::ReportSection{{"present", false}};
        const engine::Vector3 p = hero->transform().position();
        return engine::ReportSection{{"present", true},
                                     {"power", hero->power},
                                     {"health", hero->health},
                                     {"Finished", hero->Finished},
                                     {"position", std::vector<float>{p.x, p.y, p.z}}};
    });
    app.AddReportValue("stages_won", [] { return RunStats::stagesWon.get(); });
    app.AddReportValue("deaths", [] { return RunStats::deaths.get(); });
    app.AddReportSection("deaths_by", [] {
        engine::ReportSection by;
        // The index serves both as the Harm value and as the slot in deathsBy, so the enum must
        // stay numbered from 0 without gaps and HarmCount must match it.
        for (int h = 0; h < RunStats::HarmCount; ++h)
            by.emplace_back(RunStats::HarmName(static_cast<RunStats::Harm>(h)), RunStats::deathsBy.get()[static_cast<std::size_t>(h)]);
        return by;
    });
    app.AddReportValue("visits", [] {
        std::vector<std::string> lines;
        for (const RunStats::Visit& v : RunStats::visits.get()) {
            char line[260];
            if (v.scene == 0) {
                // castlePieces stays -1 until the count ends, so 0 is a real result. With tierUps
                // 2, castlePieces -1 and began 34.6 the line reads "kingdom: 2 tier-ups, still
                // counting (at 35 s)".
                char pieces[40] = "still counting";
                if (v.castlePieces >= 0) std::snprintf(pieces, sizeof pieces, "%d castle pieces", v.castlePieces);
                std::snprintf(line, sizeof line, "kingdom: %d tier-ups, %s (at %.0f s)", v.tierUps, pieces, v.began);
            } else {
                char outcome[40] = "not won";
                // wonAfter is -1 for a stage not won, so it is printed only behind this test.
                if (v.won) std::snprintf(outcome, sizeof outcome, "won in %.1f s", v.wonAfter);
                const auto& by = v.deathsBy;
                // by[0], by[1] and by[2] follow the order of Harm: Fall, Enemy, Hazard. A text too
                // long for the buffer is cut, not written past its end.
                std::snprintf(line, sizeof line,
                              "stage %d: %s, power %.0f, x%g, bounty %d, %d hurts (%g health), %d deaths (%d fall, %d enemy, %d hazard) (at %.0f s)",
                              v.scene, outcome, static_cast<double>(v.power), static_cast<double>(v.multiplier), v.bounty, v.hurts,
                              v.taken, v.deaths, by[0], by[1], by[2], v.began);
            }
            lines.emplace_back(line);
        }
        return lines;
    });
    app.AddReportSection("hub", [] {
        return engine::ReportSection{{"OnPlayerOn", RunStats::playerOn.get()},
                                     {"OnPlayerOff", RunStats::playerOff.get()},
                                     {"OnPlayerStart", RunStats::playerStart.get()}};
    });
}

} // namespace game
