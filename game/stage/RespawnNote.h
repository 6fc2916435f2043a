#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Text;
}

namespace game {

// The line on the knock-out card that says where the hero comes back: at the stage's start, or
// at the checkpoint it last reached. Written before the card's first frame.
class RespawnNote : public engine::Behaviour {
public:
    engine::Handle<engine::Text> Text;  // the line
    std::string atStart = "Back in a moment,\nat the start";
    std::string atCheckpoint = "Back in a moment,\nat your last checkpoint";

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
};

} // namespace game
