/*
 * Routes sound requests to two audio sources and keeps their mute flags in step with the saved
 * preferences. Awake settles which copy is the live one and loads the flags; after that the static
 * Play reaches that copy through the shared instance, while the toggles change a flag and store it
 * in the same call.
 */
#include "game/services/ManagerAudio.h"

#include "engine/core/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/math/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Prefs.h"

namespace game {

namespace {
// A saved switch: only 1 means off, so a store from before the switches, or a value that is not
// ours, plays sound.
void ApplySaved(engine::AudioSource* source, const char* key) {
    // Without a saved key the source keeps the mute flag it already has.
    if (source && engine::Prefs::HasKey(key)) source->mute = engine::Prefs::GetInt(key) == 1;
}

// Hands the flag back, so a toggle can store it and return it in one statement.
bool Remember(const char* key, bool muted) {
    engine::Prefs::SetInt(key, muted ? 1 : 0);
    engine::Prefs::Save();
    return muted;
}
} // namespace

void ManagerAudio::Reflect(engine::TypeDecl& d) {
    d.Field("PlayerSFX", &ManagerAudio::PlayerSFX);
    d.Field("PlayerMP3", &ManagerAudio::PlayerMP3);
    d.Operation("MasterVolume", &ManagerAudio::MasterVolume);
    // The toggles are bound through their void wrappers, which drop the returned flag.
    d.Operation("ToggleSFX", &ManagerAudio::ToggleSFXOp);
    d.Operation("ToggleMP3", &ManagerAudio::ToggleMP3Op);
}

void ManagerAudio::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        // Leaving here keeps a later copy from replacing the live instance or marking its own
        // object to survive scene loads.
        return;
    }
    instance = engine::Handle<ManagerAudio>(this);
    engine::DontDestroyOnLoad(gameObject());
    ApplySaved(PlayerSFX.Get(), kMuteSFXKey);
    ApplySaved(PlayerMP3.Get(), kMuteMP3Key);
}

void ManagerAudio::PlaySFX(const engine::AssetRef<engine::AudioClip>& clip, float pitch) {
    // The pitch belongs to the source, not to the clip, so it is set before the shot starts.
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
    return Remember(kMuteSFXKey, PlayerSFX->mute);
}

bool ManagerAudio::ToggleMP3() {
    PlayerMP3->mute = !PlayerMP3->mute;
    return Remember(kMuteMP3Key, PlayerMP3->mute);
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

// The result lies around 1, from 0.9 to 1.1.
float ManagerAudio::VariedPitch() { return 1.0f + engine::Random::Range(-0.1f, 0.1f); }

} // namespace game
