#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/input/TouchScript.h"

namespace engine {

// Writes touches as a touch script (see TouchScript.h), one command a line as they happen, so
// that `--input` of the file plays them again at the same frames and places. Positions are
// reference pixels written in the shortest form that reads back as the same float.
class TouchRecorder {
public:
    // Starts the file (truncating it). False, with the reason in `why`, when it cannot be written.
    bool Open(const std::string& path, std::string& why);
    bool isOpen() const { return out_.is_open(); }
    void Write(std::int64_t frame, ScriptedTouch::Kind kind, int finger, const Vector2& reference);
    // Flushes; false when anything written was lost (disk full), with the reason in `why`.
    bool Close(std::string& why);
    const std::string& path() const { return path_; }

private:
    std::ofstream out_;
    std::string path_;
};

} // namespace engine
