#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

// Pixels read back from the last drawn frame: RGBA, rows top-down (as image files store them).
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// What draws a RenderFrame: the GL device in a window, or a counting stand-in for tests and
// benchmarks. Draw calls are counted the same way by both.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Draws the whole frame; returns the draw calls it issued.
    virtual int Submit(const RenderFrame& frame) = 0;
    // The last frame's pixels; false when this device has none.
    virtual bool ReadPixels(Snapshot& out) = 0;
};

// Counts draw calls as the GL device issues them, draws nothing.
class CountingDevice final : public RenderDevice {
public:
    int Submit(const RenderFrame& frame) override;
    bool ReadPixels(Snapshot&) override { return false; }
};

// Writes a PNG; false (and `error` says why) when it cannot.
bool WritePng(const std::string& path, const Snapshot& image, std::string& error);

} // namespace engine
