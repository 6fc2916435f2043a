#pragma once
#include <string>
#include <vector>

namespace engine {

class World;

// What one edit pass over a scene file came to.
struct EditResult {
    bool loaded = false;   // false: the file was refused (problems in `lines`) and left alone
    bool settled = false;  // a frame came in which nothing moved, within the frame limit
    bool written = false;  // something changed and the file was written back
    int frames = 0;        // edit frames run
    int moved = 0;         // entries of the file whose values changed
    std::vector<std::string> lines;  // what to tell the author: problems, what moved, notes
};

// The content tools' pass over a scene file, as the scene editor would make it: `world` (fresh,
// its modules installed) is put in edit mode, so that only the behaviours that run in edit mode
// come to life (colliders, the placement tools: snaps, ground probes); it loads the file and
// steps frames of no time until a frame moves nothing (at most `maxFrames`); then the file is
// written back with every value that changed, in place, and everything else byte for byte as it
// was. A file in which nothing changed is not touched.
EditResult RunEditPass(World& world, const std::string& path, int maxFrames = 120);

} // namespace engine
