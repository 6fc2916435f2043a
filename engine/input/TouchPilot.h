#pragma once
#include <vector>

#include "engine/input/TouchScript.h"

namespace engine {

// Plays a run through touches alone, as a player would, deciding each frame from what it sees
// (the scene as the previous frame left it). The input module asks it at every input phase,
// after a touch script's commands; what it adds goes the way a script's commands go, so a
// recording of it replays exactly.
class TouchPilot {
public:
    virtual ~TouchPilot() = default;
    // This frame's commands, appended to `out`: positions in reference pixels of a 1080 x 1920
    // screen, origin bottom-left; `frame` and `finger` as in a script (the frame is set for it).
    virtual void Steer(std::vector<ScriptedTouch>& out) = 0;
};

} // namespace engine
