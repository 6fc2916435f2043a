/*
 * Forwards analytics calls to the current world's service, looked up anew on each call so that no
 * pointer outlives a change of world. Without a world or a service, the calls share one warning
 * per process, and a progression event returns false.
 */
#include "engine/app/Analytics.h"

#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

void ReportMissingOnce() {
    static bool told = false;
    if (told) return;
    told = true;
    Debug::LogWarning("Analytics: no analytics service in this run; progression events are not kept");
}

} // namespace

AnalyticsService* Analytics::Service() {
    return World::HasCurrent() ? World::Current().Service<AnalyticsService>() : nullptr;
}

void Analytics::Initialize() {
    if (AnalyticsService* s = Service()) s->Initialize();
    else ReportMissingOnce();
}

bool Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    if (AnalyticsService* s = Service()) return s->NewProgressionEvent(status, progression);
    ReportMissingOnce();
    return false;
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

} // namespace engine
