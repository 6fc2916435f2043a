/*
 * Formats touch commands as text lines that TouchScript::Parse accepts. Open must succeed before
 * Write has any effect, and Close reports whether the stream took everything.
 */
#include "engine/input/TouchRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/Screen.h"

namespace engine {

namespace {

// The fewest decimals that read back as the same float (not every C++ library formats floats
// with std::to_chars: the browser's does not).
std::string Shortest(float v) {
    // Ample room: the largest float has 39 digits before the point, plus sign, point and nine
    // decimals.
    char buffer[64];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
        // For 0.25, "0" and "0.2" read back differently, so "0.25" is returned.
        if (std::strtof(buffer, nullptr) == v) return buffer;
    }
    // Reached by tiny values such as 1e-20, which nine decimals turn into zero; nine significant
    // digits restore any finite float.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

} // namespace

bool TouchRecorder::Open(const std::string& path, std::string& why) {
    out_.open(path, std::ios::trunc | std::ios::binary);
    if (!out_) {
        why = std::strerror(errno);
        return false;
    }
    path_ = path;
    // Parse drops this header as a comment.
    out_ << "# touches of a run: FRAME down|move|up|cancel FINGER [X Y], reference pixels of " << static_cast<int>(Screen::referenceWidth)
         << " x " << static_cast<int>(Screen::referenceHeight) << "\n";
    return true;
}

void TouchRecorder::Write(std::int64_t frame, ScriptedTouch::Kind kind, int finger, const Vector2& p) {
    if (!out_.is_open()) return;
    using K = ScriptedTouch::Kind;
    out_ << frame << ' ';
    switch (kind) {
    case K::Down: out_ << "down " << finger << ' ' << Shortest(p.x) << ' ' << Shortest(p.y); break;
    case K::Move: out_ << "move " << finger << ' ' << Shortest(p.x) << ' ' << Shortest(p.y); break;
    case K::Up: out_ << "up " << finger; break;
    case K::Cancel: out_ << "cancel " << finger; break;
    }
    out_ << '\n';
}

bool TouchRecorder::Close(std::string& why) {
    if (!out_.is_open()) return true;
    out_.flush();
    // Tested after the flush, since buffered output can fail as late as that.
    const bool ok = static_cast<bool>(out_);
    if (!ok) why = std::strerror(errno);
    out_.close();
    return ok;
}

} // namespace engine
