/*
 * Draws the path a runner leaps to next, or returns an empty handle, on which PathOrk::JumpToPath
 * destroys the runner.
 */
#include "game/enemies/PathMisc.h"

#include "engine/camera/BezierPath.h"
#include "engine/math/Random.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void PathMisc::Reflect(engine::TypeDecl& d) { d.Field("pathLink", &PathMisc::pathLink); }

engine::Handle<engine::BezierPath> PathMisc::GetNewPath() const {
    if (pathLink.empty()) return {};
    return pathLink[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pathLink.size())))];
}

} // namespace game
