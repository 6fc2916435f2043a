#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/IEventCheck.h"

namespace game {

// A death zone (a drop, a pit): a hero that enters it takes 100 damage and is nudged back against
// its run at 1 m/s (not at all when it was not moving sideways). Acts on every entry.
class Death : public engine::Behaviour, public IEventCheck {
public:
    static constexpr float Damage = 100.0f;

    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
