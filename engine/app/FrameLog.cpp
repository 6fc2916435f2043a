/*
 * Writes one CSV row per frame through a C file handle that doubles as the open flag: Write and
 * Close do nothing while it is null. Close is the orderly end, as the destructor only closes the
 * handle, leaving phase timing on and a failed last write unlogged.
 */
#include "engine/app/FrameLog.h"

#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace engine {

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

bool FrameLog::Open(const std::string& path, World& world) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Debug::LogError("--frame-log " + path + ": the file cannot be written");
        return false;
    }
    path_ = path;
    world.SetPhaseTiming(true);
    std::fprintf(file_, "frame,scene,since_last_ms,step_ms");
    for (int p = 0; p < static_cast<int>(World::Phase::Count); ++p)
        std::fprintf(file_, ",%s_ms", World::PhaseName(static_cast<World::Phase>(p)));
    std::fprintf(file_, ",present_ms,draw_calls,batches,ui_calls\n");
    return true;
}

void FrameLog::Write(long long frame, const World& world, double sinceLast, double step, double present, int drawCalls, int batches,
                     int uiCalls) {
    if (!file_) return;
    // Seconds become milliseconds here: a step of 0.0167 is written as 16.700.
    std::fprintf(file_, "%lld,%d,%.3f,%.3f", frame, world.ActiveSceneIndex(), sinceLast * 1000.0, step * 1000.0);
    for (int p = 0; p < static_cast<int>(World::Phase::Count); ++p)
        std::fprintf(file_, ",%.3f", world.lastPhaseMs(static_cast<World::Phase>(p)));
    std::fprintf(file_, ",%.3f,%d,%d,%d\n", present * 1000.0, drawCalls, batches, uiCalls);
}

void FrameLog::Close(World& world) {
    if (!file_) return;
    world.SetPhaseTiming(false);
    // Buffered rows are flushed by fclose, so a full disk may show only now.
    if (std::fclose(file_) != 0) Debug::LogError("--frame-log " + path_ + ": the file could not all be written");
    file_ = nullptr;
}

} // namespace engine
