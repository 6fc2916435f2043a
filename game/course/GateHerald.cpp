/*
 * Looks up the HUD by its tag at each crossing and passes it the banner number; a spent gate, or
 * no tagged object with a GameCanvas, makes the crossing do nothing.
 */
#include "game/course/GateHerald.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/MultiPlatform.h"
#include "game/stage/GameCanvas.h"

namespace game {

void GateHerald::Reflect(engine::TypeDecl& d) {
    d.Field("myGate", &GateHerald::myGate);
    d.Field("banner", &GateHerald::banner);
}

void GateHerald::Check(Player&) {
    if (!myGate->charge) return;
    const auto hud = engine::GameObject::FindWithTag("GameCanvas");
    if (const auto canvas = hud ? hud->GetComponent<GameCanvas>() : engine::Handle<GameCanvas>()) canvas->ShowCondition(banner);
}

} // namespace game
