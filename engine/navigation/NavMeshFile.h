#pragma once
#include <string>
#include <vector>

#include "engine/navigation/NavWorld.h"

namespace engine::navigation {

// A navigation mesh baked ahead and shipped beside its scene (Stage2.json, Stage2.navmesh): what
// it was baked from, so that a scene whose ground has changed since is caught, and the mesh as
// Detour keeps it. The file is ours alone, in this machine's byte order, with a checksum.
struct NavMeshFile {
    BakeInput input;
    std::vector<unsigned char> mesh;

    // Where the mesh of the scene file at `scenePath` is kept.
    static std::string PathFor(const std::string& scenePath);
    // False, with `problem` said (missing, not a mesh file, another version, damaged).
    bool Read(const std::string& path, std::string& problem);
    // Written beside `path`, then renamed over it, so that a failed write leaves the old file whole.
    bool Write(const std::string& path, std::string& problem) const;
    // Empty when `now` is what this was baked from: the same settings and triangles, every corner
    // within a millimetre (another platform's arithmetic may differ in the last digits). Otherwise
    // what changed, in a few words.
    std::string Differs(const BakeInput& now) const;
};

} // namespace engine::navigation
