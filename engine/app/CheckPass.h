#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ProjectSettings.h"

namespace engine {

// --check: every file read by its kind in one world with every module installed, as a run reads
// it; then what shows only across files or once a scene stands, and that a run would otherwise
// meet in play: each event of a controller must be answered by some object that plays it, and
// each scene's navigation mesh must be baked ahead from the ground it has now, and bake at all
// (in a world of the scene's own, in edit mode, so that no behaviour of the game runs).
// `onWorldReady` is the game's set-up of a fresh world. Appends one problem line per fault, in
// file order; true when there are none.
bool RunCheckPass(const ProjectSettings& settings, const std::vector<std::string>& files,
                  const std::function<void()>& onWorldReady, std::vector<std::string>& problems);

} // namespace engine
