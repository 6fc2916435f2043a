#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

// The renderer's device on OpenGL 3.3 core or OpenGL ES 3.0: only what the two share (and so
// WebGL 2), with shaders written once behind a two-line prelude. Made on the thread that owns the
// current GL context, used only while that context is current.
class GlDevice final : public RenderDevice {
public:
    using ProcLoader = void* (*)(const char* name);

    // nullptr, with `error` saying what is missing, when the context lacks a function or a
    // shader does not build.
    static std::unique_ptr<GlDevice> Create(ProcLoader load, bool gles, std::string& error);
    ~GlDevice() override;

    int Submit(const RenderFrame& frame) override;
    bool ReadPixels(Snapshot& out) override;
    // "OpenGL 3.3 (Mesa llvmpipe ...)", for the log.
    std::string Describe() const;
    // The driver's first-use work for the draws that a scene's first frame seldom makes (the
    // thinned, a focus's silhouette, the debug lines), which Create leaves out so that the first
    // frame comes sooner: once, after that frame is shown. Draws nothing that stays.
    void WarmTheRest();

    struct Impl;

private:
    explicit GlDevice(std::unique_ptr<Impl> impl);
    enum class Draws { FirstFrame, TheRest };
    void Warm(Draws draws);
    std::unique_ptr<Impl> impl_;
    bool restWarmed_ = false;
};

} // namespace engine
