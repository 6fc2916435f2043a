/*
 * SetSfx assigns the clip before playing it, and Update polls the source, so the object's life
 * follows playback, not a timer.
 */
#include "game/services/SFXPlay.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void SFXPlay::Reflect(engine::TypeDecl& d) {
    d.Field("mySFX", &SFXPlay::mySFX);
}

void SFXPlay::SetSfx(const engine::Vector3& pos, const engine::AssetRef<engine::AudioClip>& clip) {
    transform().SetPosition(pos);
    mySFX->clip = clip;
    mySFX->Play();
}

void SFXPlay::Update() {
    if (!mySFX->isPlaying()) engine::Destroy(&gameObject());
}

} // namespace game
