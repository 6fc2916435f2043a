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
    app.AddReportValue("visits", [] {
        std::vector<std::string> lines;
        for (const RunStats::Visit& v : RunStats::visits.get()) {
            char line[200];
            if (v.scene == 0)
                std::snprintf(line, sizeof line, "kingdom: %d tier-ups", v.tierUps);
            else
                std::snprintf(line, sizeof line, "stage %d: %s, power %.0f, x%g, bounty %d, %d hurts (%g health), %d deaths", v.scene,
                              v.won ? "won" : "not won", static_cast<double>(v.power), static_cast<double>(v.multiplier), v.bounty,
                              v.hurts, v.taken, v.deaths);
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
