#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

// A placement marker of the edit pass; it holds nothing and does nothing.
class SnapToPosition : public engine::Behaviour {
public:
    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
