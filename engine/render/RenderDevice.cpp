#include "engine/render/RenderDevice.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {

int CountingDevice::Submit(const RenderFrame& frame) {
    // The same calls the GL device makes: one for the sky, one per non-empty batch (the focus's
    // twice when it shows as a silhouette too), one for all shadows, one per interface command,
    // one for all lines.
    int calls = frame.params.sky && frame.params.hasCamera ? 1 : 0;
    for (const auto* list : {&frame.opaque, &frame.thinned, &frame.transparent})
        for (const DrawBatch& b : *list) calls += b.instances.empty() ? 0 : 1;
    for (const DrawBatch& b : frame.focus) calls += b.instances.empty() ? 0 : frame.params.silhouette ? 2 : 1;
    calls += frame.shadows.empty() ? 0 : 1;
    for (const UiDrawCommand& c : frame.worldUi.commands) calls += c.count ? 1 : 0;
    for (const UiDrawCommand& c : frame.screenUi.commands) calls += c.count ? 1 : 0;
    calls += frame.lines.empty() ? 0 : 1;
    return calls;
}

bool WritePng(const std::string& path, const Snapshot& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "there is no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

} // namespace engine
