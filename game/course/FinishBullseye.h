#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IEventCheck.h"

namespace engine {
class DataCheck;
}

namespace game {

class Finish;

// A finish target of concentric zones on the ground. Zone k starts at the horizontal distance of
// Point[k] from the centre Point[0] and reaches to the next one; the last zone has no outer edge.
// Each zone has its clip (SFX[k]) and score multiplier (multi[k]). Needs a Finish beside it: without
// one it removes itself at creation.
class FinishBullseye : public engine::Behaviour, public IEventCheck {
public:
    std::vector<engine::AssetRef<engine::AudioClip>> SFX;  // one per zone
    std::vector<engine::Handle<engine::Transform>> Point;  // [0] the centre; [k] on zone k's inner edge
    std::vector<float> multi;                              // one per zone
    engine::Handle<Finish> theFinale;                      // the Finish beside it, found at creation

    // The zone of a hero at `hero`, from the points' positions: x and z only; the first point
    // farther out than the hero (strictly) ends the walk one before it; past every point, the last.
    // 0 for no points.
    static int Zone(const std::vector<engine::Vector3>& points, const engine::Vector3& hero);
    // Plays the zone's clip and runs the finale with its multiplier.
    void Check(Player& player) override;

    static void Reflect(engine::TypeDecl& d);
    // A file must give the centre, and a clip and a multiplier for every zone.
    static void CheckData(const FinishBullseye& b, engine::DataCheck& check);
    void Awake() override;
};

} // namespace game
