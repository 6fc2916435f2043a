#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Sky, ambient light and distance fog of a scene: one per scene (the first enabled one counts).
class RenderSettings : public Behaviour {
public:
    Color skyTop{0.36f, 0.58f, 0.92f, 1.0f};
    Color skyHorizon{0.80f, 0.88f, 0.96f, 1.0f};
    Color skyBottom{0.62f, 0.66f, 0.70f, 1.0f};
    Color ambientSky{0.42f, 0.46f, 0.55f, 1.0f};    // light on surfaces facing up
    Color ambientGround{0.30f, 0.27f, 0.25f, 1.0f}; // light on surfaces facing down
    bool fog = true;
    Color fogColor{0.80f, 0.88f, 0.96f, 1.0f};
    float fogStart = 40.0f;  // metres from the camera where fog begins
    float fogEnd = 160.0f;   // where it hides everything

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
