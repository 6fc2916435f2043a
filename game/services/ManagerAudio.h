#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/GameState.h"

namespace game {

// The game's one audio manager: lives for the whole run (the first one made; later copies remove
// themselves at creation) and plays every gameplay sound as a one-shot on `PlayerSFX`, and
// music on `PlayerMP3`. The player's sound and music switches (the toggles) are saved under
// "MuteSFX" and "MuteMP3" (1 off, anything else on) and applied when the first manager wakes;
// the volume is not saved.
class ManagerAudio : public engine::Behaviour {
public:
    // The live manager, or none (a scene opened on its own, a test).
    static constexpr StateView<&Singletons::audioManager> instance{};

    engine::Handle<engine::AudioSource> PlayerSFX;  // effects, as overlapping one-shots
    engine::Handle<engine::AudioSource> PlayerMP3;  // music

    // `clip` once over whatever plays, at `pitch` (1 normal); the pitch stays set on the source.
    void PlaySFX(const engine::AssetRef<engine::AudioClip>& clip, float pitch);
    // `clip` becomes the music and starts from its beginning.
    void PlayMP3(const engine::AssetRef<engine::AudioClip>& clip);
    // The listener's master volume: 0 silent, 1 full; the mute flags are untouched.
    void MasterVolume(float val);
    static constexpr const char* kMuteSFXKey = "MuteSFX";
    static constexpr const char* kMuteMP3Key = "MuteMP3";

    // Flip the source's mute flag and save it at once; the new flag (true = muted).
    bool ToggleSFX();
    bool ToggleMP3();

    // PlaySFX on `instance`, for every gameplay sound: without a manager (a stage opened with
    // --scene or --scene-file, a test) the sound is skipped and that is logged once.
    static void Play(const engine::AssetRef<engine::AudioClip>& clip, float pitch);
    // The pitch of a hit, jump or hurt sound: 1 plus a uniform draw in -0.1..0.1, so that a
    // sound heard over and over does not ring the same each time.
    static float VariedPitch();

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;

private:
    void ToggleSFXOp() { ToggleSFX(); }
    void ToggleMP3Op() { ToggleMP3(); }
};

} // namespace game
