#pragma once
#include "game/course/MedalCounter.h"

namespace game {

// The hit counter of a combo medal: every hit adds one to the combo and restarts a window of
// `timerset` seconds (the model swells with a punch); when the window closes the medal pays
// Value × hits once and retires. Always counts as alive. Without its Medal, MedalLazarus or model
// child it disables itself before its first frame and ignores hits. A retired medal ignores hits
// until it revives.
class MedalCombo : public MedalCounter {
public:
    engine::Handle<engine::GameObject> mesh;   // the first child; found before the first frame
    int multiplier = 0;                        // hits in the current combo
    float timer = 0.0f;                        // s left in the combo window
    float timerset = 0.0f;                     // window length, s; 0 counts hits but never pays

    bool HasHealth() const override { return true; }
    // Amount and push are not used: each hit counts one.
    void Hurt(float amount, const engine::Vector3& push) override;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;
};

} // namespace game
