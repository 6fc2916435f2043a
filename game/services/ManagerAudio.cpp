#include "game/services/ManagerAudio.h"

#include "engine/core/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void ManagerAudio::Reflect(engine::TypeDecl& d) {
    d.Field("PlayerSFX", &ManagerAudio::PlayerSFX);
    d.Field("PlayerMP3", &ManagerAudio::PlayerMP3);
    d.Operation("MasterVolume", &ManagerAudio::MasterVolume);
    d.Operation("ToggleSFX", &ManagerAudio::ToggleSFXOp);
    d.Operation("ToggleMP3", &ManagerAudio::ToggleMP3Op);
}

void ManagerAudio::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = engine::Handle<ManagerAudio>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void ManagerAudio::PlaySFX(const engine::AssetRef<engine::AudioClip>& clip, float pitch) {
    PlayerSFX->pitch = pitch;
    PlayerSFX->PlayOneShot(clip);
}

void ManagerAudio::PlayMP3(const engine::AssetRef<engine::AudioClip>& clip) {
    PlayerMP3->clip = clip;
    PlayerMP3->Play();
}

void ManagerAudio::MasterVolume(float val) { engine::AudioListener::SetVolume(val); }

bool ManagerAudio::ToggleSFX() {
    PlayerSFX->mute = !PlayerSFX->mute;
    return PlayerSFX->mute;
}

bool ManagerAudio::ToggleMP3() {
    PlayerMP3->mute = !PlayerMP3->mute;
    return PlayerMP3->mute;
}

void ManagerAudio::Play(const engine::AssetRef<engine::AudioClip>& clip, float pitch) {
    if (instance) {
        instance->PlaySFX(clip, pitch);
        return;
    }
    static bool told = false;
    if (!told) engine::Debug::LogWarning("ManagerAudio: no audio manager in this run (the scene has none); sounds are skipped");
    told = true;
}

} // namespace game
