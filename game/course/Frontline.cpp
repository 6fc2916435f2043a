/*
 * Checking a player switches off the listed locks and then this object; an empty list still spends
 * the line.
 */
#include "game/course/Frontline.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void Frontline::Reflect(engine::TypeDecl& d) { d.Field("Locks", &Frontline::Locks); }

void Frontline::Check(Player&) {
    for (const auto& lock : Locks) lock->SetActive(false);
    gameObject().SetActive(false);
}

} // namespace game
