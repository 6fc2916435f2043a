#pragma once
#include <string>

namespace engine {

// Game code's face of scene loading, on the current world. Scenes are named by build index
// (0 the kingdom, 1… the stages).
class SceneManager {
public:
    // Not awaited: the load takes effect at the start of the next frame; the last request of a
    // frame wins; an index outside the build list is logged and ignored.
    static void LoadSceneAsync(int buildIndex);
    // Build index of the running scene; -1 when it was not loaded from the build list.
    static int ActiveSceneIndex();
    // Scenes in the build list.
    static int SceneCount();
};

} // namespace engine
