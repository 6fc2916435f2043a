#pragma once
#include "engine/render/RenderFrame.h"

namespace engine {

class World;

// The debug outlines of the physics colliders (F3): boxes, balls and capsules as wire frames,
// triggers green and solid colliders orange. Costs nothing while the outlines are off.
class ColliderOutlines final : public RenderLayer {
public:
    explicit ColliderOutlines(World& world) : world_(world) {}
    void Collect(RenderFrame& frame) override;

private:
    World& world_;
};

} // namespace engine
