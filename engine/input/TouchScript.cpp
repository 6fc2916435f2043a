#include "engine/input/TouchScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr std::int64_t kMaxFrame = 100'000'000;
constexpr int kMaxDragFrames = 100'000;

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool Integer(std::string_view w, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && out >= lo && out <= hi;
}

// A plain decimal ("12", "-3.5", ".25", "1e2"), finite and of a sane size. Read with strtof, as
// not every C++ library reads floats with std::from_chars (the browser's does not); what strtof
// takes beyond that (a sign '+', hexadecimal, "inf") is refused first.
bool Number(std::string_view w, float& out) {
    if (w.empty() || w.size() > 64 || w.find_first_of("xXpP") != std::string_view::npos) return false;
    if (!(w[0] == '-' || w[0] == '.' || (w[0] >= '0' && w[0] <= '9'))) return false;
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
    if (cmd == "down" || cmd == "move" || cmd == "tap") return "FINGER X Y";
    if (cmd == "drag") return "FINGER X0 Y0 X1 Y1 FRAMES";
    return "FINGER";
}

} // namespace

std::optional<TouchScript> TouchScript::Load(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": the touch script could not be opened");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, problems);
}

std::optional<TouchScript> TouchScript::Parse(std::string_view text, const std::string& displayName,
                                              std::vector<std::string>& problems) {
    TouchScript script;
    const std::size_t before = problems.size();
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        auto problem = [&](const std::string& what) {
            problems.push_back(displayName + ":" + std::to_string(lineNumber) + ": " + what);
        };
        std::int64_t frame = 0, finger = 0;
        if (!Integer(w[0], 1, kMaxFrame, frame)) {
            problem("a frame number from 1 expected, not " + Quoted(w[0]));
            continue;
        }
        if (w.size() < 3 || !Integer(w[2], 0, 99, finger)) {
            problem("a command and a finger number 0-99 expected after the frame");
            continue;
        }
        const std::string_view cmd = w[1];
        const std::size_t want = cmd == "down" || cmd == "move" || cmd == "tap" ? 5
                                 : cmd == "up" || cmd == "cancel"              ? 3
                                 : cmd == "drag"                               ? 8
                                                                               : 0;
        if (!want) {
            problem("one of down, move, up, cancel, tap, drag expected, not " + Quoted(cmd));
            continue;
        }
        if (w.size() != want) {
            problem(Quoted(cmd) + " takes " + Usage(cmd));
            continue;
        }
        float v[4] = {0, 0, 0, 0};
        bool ok = true;
        for (std::size_t i = 3; i < std::min<std::size_t>(want, 7); ++i) ok = ok && Number(w[i], v[i - 3]);
        std::int64_t frames = 0;
        if (cmd == "drag" && ok && !Integer(w[7], 1, kMaxDragFrames, frames)) {
            problem("a number of frames 1-" + std::to_string(kMaxDragFrames) + " expected at the end");
            continue;
        }
        if (!ok) {
            problem("positions are numbers of reference pixels");
            continue;
        }
        const int f = static_cast<int>(finger);
        using K = ScriptedTouch::Kind;
        auto add = [&](std::int64_t at, K kind, Vector2 p) { script.commands_.push_back({at, kind, f, p}); };
        if (cmd == "down") add(frame, K::Down, {v[0], v[1]});
        else if (cmd == "move") add(frame, K::Move, {v[0], v[1]});
        else if (cmd == "up") add(frame, K::Up, {});
        else if (cmd == "cancel") add(frame, K::Cancel, {});
        else if (cmd == "tap") {
            add(frame, K::Down, {v[0], v[1]});
            add(frame + 1, K::Up, {});
        } else {
            const Vector2 a{v[0], v[1]}, b{v[2], v[3]};
            add(frame, K::Down, a);
            for (std::int64_t i = 1; i <= frames; ++i)
                add(frame + i, K::Move, Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(frames)));
            add(frame + frames, K::Up, {});
        }
    }
    if (problems.size() != before) return std::nullopt;
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    return script;
}

std::vector<ScriptedTouch> TouchScript::At(std::int64_t frame) const {
    auto lo = std::lower_bound(commands_.begin(), commands_.end(), frame,
                               [](const ScriptedTouch& c, std::int64_t f) { return c.frame < f; });
    std::vector<ScriptedTouch> out;
    for (; lo != commands_.end() && lo->frame == frame; ++lo) out.push_back(*lo);
    return out;
}

} // namespace engine
