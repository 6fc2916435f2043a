#pragma once
#include <cstdio>
#include <string>

namespace engine {

class World;

// --frame-log: one CSV line per windowed frame, so that a slow frame shows where it went: the
// scene, the time since the frame before began, the world step by phase (World::SetPhaseTiming),
// the present, the draw calls (all, the scene's batches, the interface's).
class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Starts the file with its header and turns the world's phase timing on. False (logged) when
    // the file cannot be written.
    bool Open(const std::string& path, World& world);
    bool isOpen() const { return file_ != nullptr; }
    // Times in seconds.
    void Write(long long frame, const World& world, double sinceLast, double step, double present, int drawCalls, int batches,
               int uiCalls);
    // Ends the file and the phase timing; a file that could not all be written is logged.
    void Close(World& world);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

} // namespace engine
