/*
 * Enters the stage's component classes in the engine's type registry, each under a string equal to
 * its class name. The fields, operations and checks of a class are declared in its own Reflect, so
 * this list holds names and types only. A new stage component needs both its header above and a
 * line in the function below.
 */
#include "game/stage/StageTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/stage/BountyForecast.h"
#include "game/stage/CanvasHealth.h"
#include "game/stage/CanvasWorld.h"
#include "game/stage/ConditionPanel.h"
#include "game/stage/CourseProgress.h"
#include "game/stage/GameCanvas.h"
#include "game/stage/GameStart.h"
#include "game/stage/Healthbar.h"
#include "game/stage/LabelFit.h"
#include "game/stage/Manager.h"
#include "game/stage/PowerIcon.h"
#include "game/stage/RespawnNote.h"
#include "game/stage/TextMessage.h"
#include "game/stage/TextPop.h"
#include "game/stage/TextScore.h"
#include "game/stage/TextTimer.h"
#include "game/stage/WinPanel.h"

namespace game {

void RegisterStageTypes() {
    // Bound by reference, so the additions go into the shared registry and not into a local copy.
    auto& types = engine::TypeRegistry::Get();
    types.Add<CanvasWorld>("CanvasWorld");
    types.Add<TextPop>("TextPop");
    types.Add<TextTimer>("TextTimer");
    types.Add<CanvasHealth>("CanvasHealth");
    types.Add<LabelFit>("LabelFit");
    types.Add<Healthbar>("Healthbar");
    types.Add<CourseProgress>("CourseProgress");
    types.Add<GameCanvas>("GameCanvas");
    types.Add<WinPanel>("WinPanel");
    types.Add<BountyForecast>("BountyForecast");
    types.Add<RespawnNote>("RespawnNote");
    types.Add<ConditionPanel>("ConditionPanel");
    types.Add<PowerIcon>("PowerIcon");
    types.Add<TextMessage>("TextMessage");
    types.Add<TextScore>("TextScore");
    types.Add<Manager>("Manager");
    types.Add<GameStart>("GameStart");
}

} // namespace game
