#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

namespace game {

class GameCanvas;
class IHero;

// The stage manager: one per stage scene. It ends the stage in victory (the finish line calls
// Finish: win panel, next stage 10 s later, wrapping from the last stage to 1, never to the
// kingdom) or in death (the hero calls Death: lose panel, death sound, the hero back at its spawn
// point 1 s later, every "Popup" object removed). It sets the frame rate at creation, leaves one
// event system in the scenes and, before its first frame, places the light rune when this is the
// lit stage (Macros::LightStage, drawn by the first stage that asks).
class Manager : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> theLight;            // template of the light rune
    std::vector<engine::AssetRef<engine::AudioClip>> SFX;   // the manager's sounds
    int sfxFinish = 0;                                      // index into SFX of the win's sound
    int sfxDeath = 1;                                       // index into SFX of the death sound
    engine::Handle<IHero> thePlayer;                        // the hero of this stage
    engine::Handle<GameCanvas> mycanvas;                    // the screen HUD
    bool finished = false;                                  // the stage has been won
    bool died = false;                                      // the hero is dead, its respawn pending
    float timerSceneNext = 0.0f;                            // to the next stage, seconds; idle unless above 0
    float timerSceneNextSet = 10.0f;
    float timerSceneReload = 0.0f;                          // to the respawn, seconds; idle unless above 0
    float timerSceneReloadSet = 1.0f;

    // The stage is won (once), with the finish sound. A hero whose health is at or below 0 cannot win: its body may still
    // be flying into the finish, and the respawned hero goes on instead.
    void Finish();
    // The hero has died (once until its respawn). A hero that has won takes no hits: no death follows a win.
    void Death();

    static void Reflect(engine::TypeDecl& d);
    static void CheckData(const Manager& m, engine::DataCheck& check);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The next build index after this stage: the one after it, or 1 after the last.
    static int NextStage();
    void Respawn();
    // For the run report's log: what brought the hero down, and where.
    static void LogDeath();
    // Places the light rune when this stage is the lit one, once a visit; before the first frame,
    // and by the scene if it wishes.
    void LightenStage();

    engine::Handle<engine::GameObject> light_;  // the rune it placed
};

} // namespace game
