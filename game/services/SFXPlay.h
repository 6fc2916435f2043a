#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// A sound object that plays one clip where it is put and removes itself when the clip has ended
// (or, when nothing was started by the end of its first frame, at once).
class SFXPlay : public engine::Behaviour {
public:
    engine::Handle<engine::AudioSource> mySFX;

    // Move to `pos`, make `clip` the source's clip and play it.
    void SetSfx(const engine::Vector3& pos, const engine::AssetRef<engine::AudioClip>& clip);

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
};

} // namespace game
