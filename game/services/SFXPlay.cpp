#include "game/services/SFXPlay.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/World.h"

namespace game {

void SFXPlay::Reflect(engine::TypeDecl& d) {
    Behaviour::Reflect(d);
    d.Field("mySFX", &SFXPlay::mySFX);
}

void SFXPlay::SetSfx(const engine::Vector3& pos, const engine::AudioClipPtr& clip) {
    transform().SetPosition(pos);
    mySFX->clip = clip;
    mySFX->Play();
}

void SFXPlay::Update() {
    if (!mySFX->isPlaying()) engine::Destroy(&gameObject());
}

} // namespace game
