#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/IEventCheck.h"

namespace game {

// A deadly plant: a hero that enters it takes 100 damage (lethal at the default health of 3) and
// is thrown straight away from the vine's origin at 50 m/s; one standing exactly on the origin is
// not thrown. Acts on every entry.
class Vine : public engine::Behaviour, public IEventCheck {
public:
    static constexpr float Damage = 100.0f;
    static constexpr float ThrowSpeed = 50.0f;  // m/s

    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
