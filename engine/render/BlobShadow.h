#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace engine {

// A soft dark disc on whatever receives shadows below its object (moving actors: the hero,
// enemies, pickups), fading as the object rises.
class BlobShadow : public Behaviour {
public:
    float radius = 0.5f;       // metres, when touching the ground
    float opacity = 0.5f;      // 0..1 at the centre, when touching the ground
    float maxDistance = 12.0f; // metres above the ground at which it has faded out

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::uint32_t slot_ = 0;
};

} // namespace engine
