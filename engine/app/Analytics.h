#pragma once
#include <string>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

// An analytics service: where progression milestones go. The app provides one per world (the
// local queue, LocalAnalytics); an uploader for a real service would take its place.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Starts the service with its own settings; again does nothing more.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Queues one progression event named `progression`. False when it could not be kept durably
    // (the service has logged why); play goes on either way.
    virtual bool NewProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
};

// Game code's face of the current world's analytics service.
class Analytics {
public:
    // Nothing (logged once) when no service is installed, as in tests and tools.
    static void Initialize();
    // False when the event was not kept: no service installed (logged once) or the service
    // could not keep it.
    static bool NewProgressionEvent(ProgressionStatus status, const std::string& progression);
    // The current world's service; nullptr when none is installed.
    static AnalyticsService* Service();
};

const char* ProgressionStatusName(ProgressionStatus status);

} // namespace engine
