#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {

// The ears of the game, usually on the main camera: voices of spatial sources are heard from
// where it stands. The master volume is process-wide (like the device), 0 silent to 1 full; it
// scales every voice without touching any source's own volume or mute flag.
class AudioListener : public Behaviour {
public:
    static float volume() { return volume_; }
    // Clamped to 0-1; heard from the next frame.
    static void SetVolume(float volume);

    static void Reflect(TypeDecl& d);
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float volume_ = 1.0f;
};

} // namespace engine
