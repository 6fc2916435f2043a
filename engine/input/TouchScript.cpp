/*
 * Turns script text into a flat list of touch commands sorted by frame. Parse cuts the text into
 * lines and words, ReadLine checks one line, and Expand writes the single events it stands for, so
 * that playback knows nothing of taps or drags. Faults are collected line by line and any of them
 * refuses the whole script. At then finds a frame's commands by binary search, which relies on the
 * sort at the end of Parse.
 */
#include "engine/input/TouchScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/WholeFile.h"

namespace engine {

namespace {

constexpr std::int64_t kMaxFrame = 100'000'000;
// The longest drag makes 100,002 events, so nine of them fit under MaxEvents and a tenth is
// refused.
constexpr int kMaxDragFrames = 100'000;

// The words are views into `line`, so the text behind it must outlive them. '\r' counts as a
// blank, which lets files with CRLF line ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave an empty stretch at the end, which is no word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool Integer(std::string_view w, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    // The whole word must be used up, so "12x" fails, as does a number too large for the type.
    // `out` may already hold an out-of-range value when this returns false.
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && out >= lo && out <= hi;
}

// A plain decimal ("12", "-3.5", ".25", "1e2"), finite and of a sane size. Read with strtof, as
// not every C++ library reads floats with std::from_chars (the browser's does not); what strtof
// takes beyond that (a sign '+', hexadecimal, "inf") is refused first.
bool Number(std::string_view w, float& out) {
    if (w.empty() || w.size() > 64 || w.find_first_of("xXpP") != std::string_view::npos) return false;
    // The first character alone rules out "+1", "inf" and "nan"; "-inf" gets past it and is caught
    // by isfinite below.
    if (!(w[0] == '-' || w[0] == '.' || (w[0] >= '0' && w[0] <= '9'))) return false;
    // strtof needs a terminated string, and the view ends in the middle of a line.
    const std::string text(w);
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out) && std::fabs(out) < 1e6f;
}

// Built by appending: g++ 12 takes `"'" + std::string(...)` for an overlapping copy.
std::string Quoted(std::string_view s) {
    std::string out = "'";
    out.append(s);
    out.push_back('\'');
    return out;
}

const char* Usage(std::string_view cmd) {
    // These texts must agree with the counts in WordsOf, which decide when they are shown.
    if (cmd == "down" || cmd == "move" || cmd == "tap") return "FINGER X Y";
    if (cmd == "drag") return "FINGER X0 Y0 X1 Y1 FRAMES";
    return "FINGER";
}

// How many words a command's line has, frame included; 0 for no command.
std::size_t WordsOf(std::string_view cmd) {
    // FRAME, the command, FINGER, X and Y make five.
    if (cmd == "down" || cmd == "move" || cmd == "tap") return 5;
    if (cmd == "up" || cmd == "cancel") return 3;
    if (cmd == "drag") return 8;
    return 0;
}

// One line of a script, read and checked.
struct Line {
    std::int64_t frame = 0;
    std::string_view command;
    int finger = 0;
    Vector2 from, to;  // the position; a drag's start and end
    std::int64_t frames = 0;  // a drag's
};

// The line's command, or nullopt with what was expected in `expected`.
std::optional<Line> ReadLine(const std::vector<std::string_view>& w, std::string& expected) {
    Line line;
    std::int64_t finger = 0;
    // w[0] needs at least one word; Parse skips empty lines before calling.
    if (!Integer(w[0], 1, kMaxFrame, line.frame)) {
        expected = "a frame number from 1 expected, not " + Quoted(w[0]);
        return std::nullopt;
    }
    // The size test comes first, so w[2] is not read on a short line. An unknown command with a
    // valid finger passes here and is named further down.
    if (w.size() < 3 || !Integer(w[2], 0, 99, finger)) {
        expected = "a command and a finger number 0-99 expected after the frame";
        return std::nullopt;
    }
    line.command = w[1];
    line.finger = static_cast<int>(finger);
    const std::size_t want = WordsOf(line.command);
    if (!want) {
        expected = "one of down, move, up, cancel, tap, drag expected, not " + Quoted(line.command);
        return std::nullopt;
    }
    if (w.size() != want) {
        expected = Quoted(line.command) + " takes " + Usage(line.command);
        return std::nullopt;
    }
    // Stays zero where a command has no position, as for up and cancel.
    float v[4] = {0, 0, 0, 0};
    bool ok = true;
    // Words 3 and 4 fill v[0] and v[1] for a down; a drag reads words 3 to 6, its last word being
    // the frame count; an up reads none.
    for (std::size_t i = 3; i < std::min<std::size_t>(want, 7); ++i) ok = ok && Number(w[i], v[i - 3]);
    // Checked only when the positions were good, so a line with both faults is reported for its
    // positions.
    if (line.command == "drag" && ok && !Integer(w[7], 1, kMaxDragFrames, line.frames)) {
        expected = "a number of frames 1-" + std::to_string(kMaxDragFrames) + " expected at the end";
        return std::nullopt;
    }
    if (!ok) {
        expected = "positions are numbers of reference pixels";
        return std::nullopt;
    }
    line.from = {v[0], v[1]};
    line.to = {v[2], v[3]};
    return line;
}

// The touch events a line stands for: a tap is two, a drag one a frame and two more.
std::int64_t EventsOf(const Line& line) {
    // Must match what Expand appends, as Parse checks the limit with this count before expanding.
    // A drag of 3 frames gives a down, three moves and an up: 5.
    if (line.command == "tap") return 2;
    if (line.command == "drag") return line.frames + 2;
    return 1;
}

// Takes only lines that ReadLine accepted: whatever is not one of the five commands named here is
// treated as a drag.
void Expand(const Line& line, std::vector<ScriptedTouch>& out) {
    using K = ScriptedTouch::Kind;
    auto add = [&](std::int64_t at, K kind, Vector2 p) { out.push_back({at, kind, line.finger, p}); };
    const std::string_view cmd = line.command;
    if (cmd == "down") add(line.frame, K::Down, line.from);
    else if (cmd == "move") add(line.frame, K::Move, line.from);
    else if (cmd == "up") add(line.frame, K::Up, {});
    else if (cmd == "cancel") add(line.frame, K::Cancel, {});
    else if (cmd == "tap") {
        add(line.frame, K::Down, line.from);
        add(line.frame + 1, K::Up, {});
    } else {
        add(line.frame, K::Down, line.from);
        // A drag from x = 0 to 90 at frame 10 over 3 frames goes down at 10 and moves to 30, 60
        // and 90 at frames 11, 12 and 13. It lifts at 13 too, after the last move, so it ends at
        // its target.
        for (std::int64_t i = 1; i <= line.frames; ++i)
            add(line.frame + i, K::Move, Vector2::Lerp(line.from, line.to, static_cast<float>(i) / static_cast<float>(line.frames)));
        add(line.frame + line.frames, K::Up, {});
    }
}

} // namespace

std::optional<TouchScript> TouchScript::Load(const std::string& path, std::vector<std::string>& problems) {
    std::string text;
    // An empty result means the file was read; otherwise it says what was expected.
    if (const std::string expected = ReadWholeFile(path, MaxFileBytes, text); !expected.empty()) {
        problems.push_back(path + ": the touch script could not be read: " + expected);
        return std::nullopt;
    }
    return Parse(text, path, problems);
}

std::optional<TouchScript> TouchScript::Parse(std::string_view text, const std::string& displayName,
                                              std::vector<std::string>& problems) {
    TouchScript script;
    // The caller's list may already hold problems from elsewhere; only those added here refuse the
    // script.
    const std::size_t before = problems.size();
    std::size_t number = 1;
    // `<=` gives the text after the last newline its turn, even when empty; `end + 1` then passes
    // the size and ends the loop. The line number advances on `continue` too, so blank and comment
    // lines are counted.
    for (std::size_t pos = 0; pos <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        if (const std::size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        const std::vector<std::string_view> w = Words(raw);
        if (w.empty()) continue;
        const std::string at = displayName + ":" + std::to_string(number) + ": ";
        std::string expected;
        const std::optional<Line> line = ReadLine(w, expected);
        if (!line) {
            problems.push_back(at + expected);
            // Reading goes on after a bad line, so one run reports them all.
            continue;
        }
        // Drags are played from memory: a bound here keeps a short file from asking for gigabytes.
        if (static_cast<std::int64_t>(script.commands_.size()) + EventsOf(*line) > MaxEvents) {
            problems.push_back(at + "a script of at most " + std::to_string(MaxEvents) +
                               " touch events expected (a drag is one a frame); this line goes past it");
            // Nothing more could be added within the limit's promise, so unlike a bad line this
            // stops the reading.
            break;
        }
        Expand(*line, script.commands_);
    }
    if (problems.size() != before) return std::nullopt;
    // Lines may stand in any frame order. The sort has to be stable: a drag's last move and its up
    // share a frame, and swapping them would lift the finger before it arrives.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    return script;
}

std::vector<ScriptedTouch> TouchScript::At(std::int64_t frame) const {
    // Finds the first command not before `frame`; if it belongs to a later frame, the loop adds
    // nothing and the result is empty.
    auto lo = std::lower_bound(commands_.begin(), commands_.end(), frame,
                               [](const ScriptedTouch& c, std::int64_t f) { return c.frame < f; });
    std::vector<ScriptedTouch> out;
    for (; lo != commands_.end() && lo->frame == frame; ++lo) out.push_back(*lo);
    return out;
}

} // namespace engine
