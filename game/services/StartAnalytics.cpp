/*
 * Keeps one live analytics starter and turns game progress into text events. Awake claims the
 * shared instance, Start brings the service up for that instance alone, and the static Report
 * functions forward to it or log a warning. The same text builders serve both paths, so the
 * warning quotes exactly what would have been sent.
 */
#include "game/services/StartAnalytics.h"

#include "engine/app/Analytics.h"
#include "engine/core/Debug.h"
#include "engine/math/TextFormat.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

namespace {

// For lv 3 this gives "Reached 3 Level!".
std::string LevelUpText(int lv) { return engine::FormatText("Reached {0} Level!", lv); }
std::string ScoringText(float amount) { return engine::FormatText("Aquired {0} bounty!", amount); }

} // namespace

void StartAnalytics::Reflect(engine::TypeDecl& d) {
    d.Operation("OnLevelUp", &StartAnalytics::OnLevelUp);
    d.Operation("OnScoring", &StartAnalytics::OnScoring);
}

void StartAnalytics::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        // A later copy must not go on to overwrite the live instance or to mark its own object as
        // lasting.
        return;
    }
    instance = engine::Handle<StartAnalytics>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void StartAnalytics::Start() {
    // A copy that removed itself at creation still reaches its first frame: only the live one
    // starts the service.
    if (instance == this) engine::Analytics::Initialize();
}

void StartAnalytics::OnLevelUp(int lv) { Send(LevelUpText(lv)); }

void StartAnalytics::OnScoring(float amount) { Send(ScoringText(amount)); }

// Every progression is reported with the status Complete, and its text is logged as well.
void StartAnalytics::Send(const std::string& progression) {
    engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Complete, progression);
    engine::Debug::Log(progression);
}

void StartAnalytics::ReportLevelUp(int lv) {
    if (instance) instance->OnLevelUp(lv);
    else engine::Debug::LogWarning("StartAnalytics: no analytics starter in this run; '" + LevelUpText(lv) + "' is not sent");
}

void StartAnalytics::ReportScoring(float amount) {
    if (instance) instance->OnScoring(amount);
    else engine::Debug::LogWarning("StartAnalytics: no analytics starter in this run; '" + ScoringText(amount) + "' is not sent");
}

} // namespace game
