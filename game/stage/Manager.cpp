/*
 * Runs a stage from its opening to its win or to the hero's deaths and respawns. Finish and Death
 * do their work at once, then arm a countdown that Update runs down to load the next stage or
 * respawn the hero. The flags finished and died make repeated calls harmless: finished holds for
 * the rest of the visit, while died is cleared at each respawn. Start opens the visit's record in
 * RunStats, which Finish later completes, and compares the stage with Macros::LightStage to place
 * the rune.
 */
#include "game/stage/Manager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/math/TextFormat.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "game/core/IHero.h"
#include "game/core/Macros.h"
#include "game/core/RunStats.h"
#include "game/services/ManagerAudio.h"
#include "game/stage/GameCanvas.h"
#include "game/stage/TextScore.h"

namespace game {

void Manager::Reflect(engine::TypeDecl& d) {
    d.Field("theLight", &Manager::theLight);
    d.Field("SFX", &Manager::SFX);
    d.Field("sfxFinish", &Manager::sfxFinish);
    d.Field("sfxDeath", &Manager::sfxDeath);
    d.Field("thePlayer", &Manager::thePlayer);
    d.Field("mycanvas", &Manager::mycanvas);
    d.Field("finished", &Manager::finished);
    d.Field("died", &Manager::died);
    d.Field("timerSceneNext", &Manager::timerSceneNext);
    d.Field("timerSceneNextSet", &Manager::timerSceneNextSet);
    d.Field("timerSceneReload", &Manager::timerSceneReload);
    d.Field("timerSceneReloadSet", &Manager::timerSceneReloadSet);
    // Registered by name, these three can be called as operations, LightenStage included although
    // it is private.
    d.Operation("Finish", &Manager::Finish);
    d.Operation("Death", &Manager::Death);
    d.Operation("LightenStage", &Manager::LightenStage);
    d.Check(&Manager::CheckData);
}

void Manager::CheckData(const Manager& m, engine::DataCheck& check) {
    // With an empty SFX no index passes, not even 0.
    check.Expect(m.sfxFinish >= 0 && m.sfxFinish < static_cast<int>(m.SFX.size()), "sfxFinish",
                 "an index into SFX's " + std::to_string(m.SFX.size()) + " clips, not " + std::to_string(m.sfxFinish));
    check.Expect(m.sfxDeath >= 0 && m.sfxDeath < static_cast<int>(m.SFX.size()), "sfxDeath",
                 "an index into SFX's " + std::to_string(m.SFX.size()) + " clips, not " + std::to_string(m.sfxDeath));
}

void Manager::Awake() { engine::Time::SetTargetFrameRate(60); }

void Manager::Start() {
    RunStats::BeginVisit(engine::SceneManager::ActiveSceneIndex(), engine::Time::timeAsDouble());
    finished = false;
    died = false;
    const auto systems = engine::EventSystem::All();
    // Counting from 1 keeps the first event system; with none or one in the list nothing is
    // destroyed.
    for (std::size_t i = 1; i < systems.size(); ++i) engine::Destroy(&systems[i]->gameObject());
    // No stage's scene calls it, and a rune collected elsewhere must reappear in the stage it
    // moved to: every stage asks as it opens.
    LightenStage();
}

void Manager::Update() {
    const float dt = engine::Time::deltaTime();
    // Fires once: with 0.01 s left and a frame of 0.016 s the timer drops to -0.006 and the load
    // is requested, and the next frame fails this test.
    if (timerSceneNext > 0.0f) {
        timerSceneNext -= dt;
        if (timerSceneNext <= 0.0f) engine::SceneManager::LoadSceneAsync(NextStage());
    }
    if (timerSceneReload > 0.0f) {
        timerSceneReload -= dt;
        if (timerSceneReload <= 0.0f) Respawn();
    }
}

int Manager::NextStage() {
    // With 5 scenes, stage 2 leads to 3, while stage 4 gives 5, which is out of range, and so
    // wraps to 1. The lower bound of 1 keeps index 0, the kingdom, from being chosen.
    const int next = engine::SceneManager::ActiveSceneIndex() + 1;
    // A stage run from a file outside the build list (index -1) goes on to the first stage too.
    return next >= 1 && next < engine::SceneManager::SceneCount() ? next : 1;
}

void Manager::Respawn() {
    // Cleared before Spawn so that the next death, however soon, is accepted by Death.
    died = false;
    thePlayer->Spawn();
    for (const auto& popup : engine::GameObject::FindGameObjectsWithTag("Popup")) engine::Destroy(popup);
}

void Manager::Finish() {
    if (finished) return;
    // Tested before finished is set: a refused win leaves the flag false, so the respawned hero
    // can still finish.
    if (!thePlayer->HasHealth()) return;
    finished = true;
    ++RunStats::stagesWon;
    // Recorded before the panel appears, because its score tally counts the hero's power down.
    // wonAfter is in seconds, on the same clock that Start passed to BeginVisit.
    if (RunStats::Visit* visit = RunStats::Current()) {
        visit->won = true;
        visit->wonAfter = engine::Time::timeAsDouble() - visit->began;
        visit->power = thePlayer->Power();
        visit->multiplier = Macros::ScoreMultiplier;
        visit->bounty = TextScore::StageBounty(thePlayer->Power());
    }
    // The win has its own sound: a pillar finish plays none, and a zone's clip tells the zone only.
    ManagerAudio::Play(SFX[static_cast<std::size_t>(sfxFinish)], 1.0f);
    thePlayer->Finish();
    // Update ignores a timer that is not above 0, so the set time must be positive for the next
    // stage to load.
    timerSceneNext = timerSceneNextSet;
    mycanvas->ShowPanel(true);
}

void Manager::Death() {
    // Further calls before the respawn neither count another death nor restart the countdown.
    if (died) return;
    died = true;
    RunStats::CountDeath();
    LogDeath();
    // Files are checked at load; a manager made in code may still hold a stray index.
    if (sfxDeath >= 0 && sfxDeath < static_cast<int>(SFX.size())) ManagerAudio::Play(SFX[static_cast<std::size_t>(sfxDeath)], 1.0f);
    timerSceneReload = timerSceneReloadSet;
    mycanvas->ShowPanel(false);
}

void Manager::LogDeath() {
    // Static, so it looks the hero up rather than using thePlayer; without a hero the position is
    // logged as zeros.
    const auto hero = FindHero();
    const engine::Vector3 at = hero ? hero->transform().position() : engine::Vector3::zero;
    engine::Debug::Log(std::string("hero down (") + RunStats::HarmName(RunStats::harm.get()) + ") at " + engine::ToFixed(at.x, 1) + " " +
                       engine::ToFixed(at.y, 1) + " " + engine::ToFixed(at.z, 1));
}

void Manager::LightenStage() {
    // -1 means not drawn yet. The draw is kept in Macros, so later stages compare themselves with
    // the same number; it starts at 1 to leave out the kingdom.
    if (Macros::LightStage == -1) Macros::LightStage = engine::Random::Range(1, engine::SceneManager::SceneCount());
    // A rune already held in light_ stops a second call from placing another.
    if (Macros::LightStage != engine::SceneManager::ActiveSceneIndex() || light_) return;
    light_ = &engine::Instantiate(*theLight, theLight->transform().position(), theLight->transform().rotation());
}

} // namespace game
