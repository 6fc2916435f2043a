#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IEventCheck.h"

namespace game {

// A line across the course that opens the way: the first hero to cross it switches off every
// lock (barriers, doors) in list order, then the line itself, so it acts once. Nothing turns the
// locks on again.
class Frontline : public engine::Behaviour, public IEventCheck {
public:
    std::vector<engine::Handle<engine::GameObject>> Locks;  // deactivated at the first crossing; may be empty

    void Check(Player& plr) override;

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
