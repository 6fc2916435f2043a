#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Pixels the renderer uploads on first use and again whenever `version` changes: the font atlas
// grows this way. One channel (coverage or distance) or four (RGBA), 8 bits each; row 0 is v = 0.
struct Texture {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 1;
    // Smooth between texels (text, distance fields); off for crisp blocky pixels.
    bool linear = true;
};

} // namespace engine
