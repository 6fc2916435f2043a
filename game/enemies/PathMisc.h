#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class BezierPath;
}

namespace game {

// On a path's object: the paths a runner may leap to from this path's end. An empty list ends the
// runner there; a path without a PathMisc sends it back to its own start.
class PathMisc : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::BezierPath>> pathLink;

    // One of pathLink drawn uniformly; none when the list is empty.
    engine::Handle<engine::BezierPath> GetNewPath() const;

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
