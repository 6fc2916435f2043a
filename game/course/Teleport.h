#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IEventCheck.h"

namespace engine {
class Transform;
}

namespace game {

// A teleport pad: a hero that enters it is sent to `Target`, keeping its velocity. The hero's own
// lock lets it go once per visit: it ignores further teleports until it leaves the trigger volume
// it entered last.
class Teleport : public engine::Behaviour, public IEventCheck {
public:
    engine::Handle<engine::Transform> Target;  // where the hero arrives (its feet)

    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
