/*
 * Makes an enabled listener the current audio system's ears, withdraws it when disabled, and
 * clamps the shared master volume; without an audio system both callbacks do nothing.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void AudioListener::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioListener::Reflect(TypeDecl&) {}

void AudioListener::OnEnable() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetListener(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->ListenerGone(*this);
}

} // namespace engine
