#include "game/RunReport.h"

#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "game/core/Macros.h"
#include "game/core/RunStats.h"
#include "game/player/Player.h"

namespace game {

void AddRunReport(engine::App& app) {
    app.AddReportSection("macros", [] {
        return engine::ReportSection{{"Tier", Macros::Tier},
                                     {"Score", Macros::Score},
                                     {"ScoreFill", Macros::ScoreFill},
                                     {"ScoreBounty", Macros::ScoreBounty},
                                     {"ScoreMultiplier", Macros::ScoreMultiplier},
                                     {"LightStage", Macros::LightStage}};
    });
    app.AddReportSection("player", [] {
        const auto object = engine::GameObject::FindWithTag("Player");
        const auto hero = object ? object->GetComponent<Player>() : engine::Handle<Player>();
        if (!hero) return engine::ReportSection{{"present", false}};
        const engine::Vector3 p = hero->transform().position();
        return engine::ReportSection{{"present", true},
                                     {"power", hero->power},
                                     {"health", hero->health},
                                     {"Finished", hero->Finished},
                                     {"position", std::vector<float>{p.x, p.y, p.z}}};
    });
    app.AddReportValue("stages_won", [] { return RunStats::stagesWon; });
    app.AddReportValue("deaths", [] { return RunStats::deaths; });
    app.AddReportSection("hub", [] {
        return engine::ReportSection{{"OnPlayerOn", RunStats::playerOn},
                                     {"OnPlayerOff", RunStats::playerOff},
                                     {"OnPlayerStart", RunStats::playerStart}};
    });
}

} // namespace game
