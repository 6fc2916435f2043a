#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/IEventCheck.h"

namespace game {

// The net far below a stage, out of sight: a hero that has left the course dies on entering it
// and comes back at its spawn point or last checkpoint, instead of falling for ever. A fall, not
// a trap of the course, so the run report can tell the two apart.
class FallNet : public engine::Behaviour, public IEventCheck {
public:
    static constexpr float Damage = 100.0f;  // more than any hero's health

    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
