/*
 * Keeps log lines in a bounded queue in memory and prints them unless the console is switched off.
 * The three log calls go through Write, and the queue and the switch are function-local statics,
 * so they exist from the first call on.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace engine {

namespace {
std::deque<Debug::Line>& Store() {
    static std::deque<Debug::Line> lines;
    return lines;
}
bool& ConsoleOn() {
    static bool on = true;
    return on;
}
} // namespace

void Debug::Log(std::string_view text) { Write(Level::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(Level::Warning, text); }
void Debug::LogError(std::string_view text) { Write(Level::Error, text); }

const std::deque<Debug::Line>& Debug::Lines() { return Store(); }

bool Debug::Contains(std::string_view text) {
    for (const Line& line : Store())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Debug::Clear() { Store().clear(); }
void Debug::SetConsole(bool on) { ConsoleOn() = on; }

void Debug::Write(Level level, std::string_view text) {
    auto& lines = Store();
    // Dropping the oldest line first keeps the count within Capacity().
    if (lines.size() >= Capacity()) lines.pop_front();
    lines.push_back({level, std::string(text)});
    if (!ConsoleOn()) return;
    std::FILE* out = level == Level::Info ? stdout : stderr;
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

} // namespace engine
