#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// Touches to play back, one command a line ("#" starts a comment):
//   FRAME down FINGER X Y      a finger goes down
//   FRAME move FINGER X Y      it moves there
//   FRAME up FINGER            it lifts (where it last was)
//   FRAME cancel FINGER        the platform took it away
//   FRAME tap FINGER X Y       down now, up the next frame
//   FRAME drag FINGER X0 Y0 X1 Y1 FRAMES    down at (X0, Y0), moving in a straight line, up at
//                              (X1, Y1) FRAMES frames later
// FRAME counts from 1 (the first frame); positions are reference pixels of a 1080 x 1920 screen,
// origin bottom-left, scaled to the real screen when played. FINGER is the script's own number.
struct ScriptedTouch {
    enum class Kind { Down, Move, Up, Cancel };
    std::int64_t frame = 1;
    Kind kind = Kind::Down;
    int finger = 0;
    Vector2 position;  // reference pixels
};

class TouchScript {
public:
    // Most touch events one script may expand to (a drag is one a frame): over four hours of a
    // finger moving every frame at 60 frames a second, and 24 MB in memory.
    static constexpr std::int64_t MaxEvents = 1'000'000;
    // Largest script file read; bigger ones are refused unread.
    static constexpr std::size_t MaxFileBytes = 64u << 20;

    // nullopt, with problems "FILE:LINE: what was expected", when any line is wrong or the script
    // expands to more than MaxEvents; Load also when the file is no regular file (a FIFO, a folder).
    static std::optional<TouchScript> Load(const std::string& path, std::vector<std::string>& problems);
    static std::optional<TouchScript> Parse(std::string_view text, const std::string& displayName,
                                            std::vector<std::string>& problems);

    // The commands of `frame`, in script order.
    std::vector<ScriptedTouch> At(std::int64_t frame) const;
    std::int64_t lastFrame() const { return commands_.empty() ? 0 : commands_.back().frame; }
    const std::vector<ScriptedTouch>& commands() const { return commands_; }

private:
    std::vector<ScriptedTouch> commands_;  // by frame, then script order
};

} // namespace engine
