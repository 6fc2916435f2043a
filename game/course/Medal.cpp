/*
 * Writes the label once at start, so a later change to Value alters the payout but not the text;
 * the hero is looked up afresh for each payout.
 */
#include "game/course/Medal.h"

#include "engine/math/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/IHero.h"
#include "game/player/Player.h"

namespace game {

void Medal::Reflect(engine::TypeDecl& d) {
    d.Field("Text", &Medal::Text);
    d.Field("myTeam", &Medal::myTeam);
    d.Field("Value", &Medal::Value);
}

void Medal::Start() { Text->text = engine::FormatText("+{0}", Value); }

void Medal::RewardPlayer(float multi) {
    if (const auto hero = FindHero<Player>()) hero->AddPower(Value * multi);
}

} // namespace game
