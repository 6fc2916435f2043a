#pragma once

namespace engine {

// Game code's face of how the running world is used.
class Application {
public:
    // False while the current world is in edit mode (a scene being made by the content tools,
    // World::SetEditMode), true in play, and true when there is no world.
    static bool isPlaying();
};

} // namespace engine
