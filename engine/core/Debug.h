#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

// The game's log: every line goes to the console (errors to stderr) and to an in-memory list
// that tests and the run report read. Single-threaded, like the rest of the frame loop.
class Debug {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // Lines kept in memory, oldest first; at most Capacity() are kept.
    static const std::deque<Line>& Lines();
    static std::size_t Capacity() { return 1000; }
    // Whether any kept line contains `text`.
    static bool Contains(std::string_view text);
    static void Clear();
    // Off: nothing goes to the console (the memory list still fills). Tests turn it off.
    static void SetConsole(bool on);

private:
    static void Write(Level level, std::string_view text);
};

} // namespace engine
