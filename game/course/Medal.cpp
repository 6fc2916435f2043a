/*
 * Writes a medal's value on its label at start and, on payout, looks up the tagged hero and adds
 * the scaled value to its power.
 */
#include "game/course/Medal.h"

#include "engine/math/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"

namespace game {

void Medal::Reflect(engine::TypeDecl& d) {
    d.Field("Text", &Medal::Text);
    d.Field("myTeam", &Medal::myTeam);
    d.Field("Value", &Medal::Value);
}

// Written once: a later change of Value alters the payout but not the label.
void Medal::Start() { Text->text = engine::FormatText("+{0}", Value); }

void Medal::RewardPlayer(float multi) {
    const auto hero = engine::GameObject::FindWithTag("Player");
    if (!hero) return;
    if (const auto player = hero->GetComponent<Player>()) player->AddPower(Value * multi);
}

} // namespace game
