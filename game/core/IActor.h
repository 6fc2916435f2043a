#pragma once

namespace game {

// Something that can be (re)started into its playing state. Each implementor calls its own Spawn
// before its first frame; the stage manager respawns the hero through it.
class IActor {
public:
    virtual ~IActor() = default;
    // Full health, starting place, fresh targets and timers.
    virtual void Spawn() = 0;
};

} // namespace game
