#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The scene's sun: parallel light shining along its object's forward axis. The first enabled
// light of the scene is used; without one the scene is lit from straight above at half strength.
class Light : public Behaviour {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.8f;  // 0 = dark; 1 = full colour on a surface facing the light

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
