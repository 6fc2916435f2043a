#pragma once

namespace game {

class Player;

// A course element that acts on the hero when the hero enters its trigger volume. Only the hero
// calls it, once per entry.
class IEventCheck {
public:
    virtual ~IEventCheck() = default;
    virtual void Check(Player& player) = 0;
};

} // namespace game
