// libFuzzer target for touch scripts: any bytes are read as a script or refused with one line per
// problem, and a script read holds only what can be played: commands in frame order, from frame 1,
// fingers 0-99, finite positions, at most MaxEvents of them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/TouchScript.h"

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "touch_script_fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const auto script = engine::TouchScript::Parse(text, "s.txt", problems);
    if (!script) {
        if (problems.empty()) Fail("refused without a problem");
        for (const std::string& p : problems)
            if (p.find('\n') != std::string::npos) Fail("a problem of more than one line: " + p);
        return 0;
    }
    if (!problems.empty()) Fail("read, yet with problems");
    const auto& commands = script->commands();
    if (static_cast<std::int64_t>(commands.size()) > engine::TouchScript::MaxEvents) Fail("more events than MaxEvents");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const engine::ScriptedTouch& c = commands[i];
        if (c.frame < 1 || (i > 0 && c.frame < commands[i - 1].frame)) Fail("commands out of frame order");
        if (c.finger < 0 || c.finger > 99) Fail("a finger outside 0-99");
        if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y)) Fail("a position that is not finite");
    }
    if (!commands.empty() && script->At(script->lastFrame()).empty()) Fail("the last frame has no commands");
    return 0;
}
