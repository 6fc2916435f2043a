/*
 * Mirrors the mute flag of one audio source in the look of a button. Toggle changes the flag
 * through the manager and Show draws from what Muted reads back, so no on/off state is kept here.
 */
#include "game/kingdom/SoundToggle.h"

#include "engine/scene/TypeRegistry.h"
#include "game/services/ManagerAudio.h"

namespace game {

void SoundToggle::Reflect(engine::TypeDecl& d) {
    d.Field("music", &SoundToggle::music);
    d.Field("myIcon", &SoundToggle::myIcon);
    d.Field("myStrike", &SoundToggle::myStrike);
    d.Operation("Toggle", &SoundToggle::Toggle);
}

void SoundToggle::Start() {
    // Recorded before the first Show, while the alphas are still undimmed: a graphic at 0.8 is
    // drawn at 0.32 when off and returns to exactly 0.8.
    if (myIcon)
        for (const auto& g : myIcon->GetComponentsInChildren<engine::Graphic>(true)) shown_.emplace_back(g, g->color.a);
    Show();
}

// Every frame, so that a toggle from anywhere else shows too.
void SoundToggle::Update() { Show(); }

void SoundToggle::Toggle() {
    if (!ManagerAudio::instance) return;
    if (music) ManagerAudio::instance->ToggleMP3();
    else ManagerAudio::instance->ToggleSFX();
    Show();
}

bool SoundToggle::Muted() const {
    auto& m = ManagerAudio::instance;
    if (!m) return false;
    const auto& source = music ? m->PlayerMP3 : m->PlayerSFX;
    return source && source->mute;
}

void SoundToggle::Show() {
    const bool off = Muted();
    for (auto& [graphic, alpha] : shown_)
        if (graphic) graphic->color.a = off ? alpha * 0.4f : alpha;
    // Compared first, so that this per-frame call switches the object only on a change.
    if (myStrike && myStrike->activeSelf() != off) myStrike->SetActive(off);
}

} // namespace game
