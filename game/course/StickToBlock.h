#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

namespace game {

// A placement tool: in the edit pass, while its transform's changed flag is set, it probes from
// its position along `direction` (at most `length`, against `layer`) and sets the object
// `offset` short of the surface hit (with the defaults, 1 m above the ground below); with nothing
// hit it records the probe's end and leaves the object. It never clears the flag itself. In play
// it removes itself before its first frame.
class StickToBlock : public engine::Behaviour {
public:
    engine::LayerMask layer;                          // what the probe can hit; nothing by default
    engine::Vector3 direction{0.0f, -1.0f, 0.0f};     // probe direction
    float offset = 1.0f;                              // distance kept from the surface, in multiples of direction
    float length = 10.0f;                             // probe length, metres
    engine::Vector3 hitpoint;                         // end of the last probe, for display

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;
};

} // namespace game
