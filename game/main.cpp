#include <memory>

#include "engine/app/App.h"
#include "game/GameTypes.h"
#include "game/RunReport.h"
#include "game/core/CombatTally.h"
#include "game/kingdom/Castle.h"
#include "game/kingdom/EvaluateBounty.h"
#include "game/pilot/Autopilot.h"

#ifndef ASSETS_DIR
#define ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
    engine::App app({"Crown Runner", "crown-runner", GAME_VERSION, ASSETS_DIR});
    // After the engine's modules have registered their types: game types build on them (a
    // scroll view of the game's own extends the interface's).
    app.OnWorldReady([] { game::RegisterGameTypes(); });
    app.SetPilot([] { return std::make_unique<game::Autopilot>(); });
    game::AddRunReport(app);
    app.AddReportSection("kingdom", [] {
        return engine::ReportSection{{"tierUps", game::EvaluateBounty::tierUps.get()},
                                     {"castlePieces", game::Castle::piecesShown.get()},
                                     {"titles", game::EvaluateBounty::titlesShown.get()}};
    });
    game::AddCombatReport(app);
    return app.Run(argc, argv);
}
