#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IDamageable.h"

namespace game {

class Medal;
class MedalLazarus;

// The hit counter of a medal target, what MedalCombo and MedalPoint share: the medal's reward
// (Medal) and its revival (MedalLazarus) on the same object, the team its hits are judged by, and
// the payout, after which the medal is retired (and ignores hits) until it revives.
class MedalCounter : public engine::Behaviour, public IDamageable {
public:
    engine::Handle<Medal> body;            // found before the first frame
    engine::Handle<MedalLazarus> vessel;   // found before the first frame

    // The medal's team; 0 without one.
    int Team() const override;

    static void Reflect(engine::TypeDecl& d);

protected:
    // Finds body and vessel on its object; false when either is missing.
    bool FindParts();
    // Both parts are there and the medal is not retired: a hit counts.
    bool Counting() const;
    // Pays the hero Value × `multi` and retires the medal.
    void Pay(float multi);
};

} // namespace game
