#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;
class Mesh;
struct Texture;

// What the renderer hands its device for one frame. Engine-internal: modules above render
// (the interface, the debug outlines) add to it through a RenderLayer; game code never sees it.

struct InstanceData {
    float model[16];      // object to world, column-major
    float normalScale[4]; // xyz: 1 / scale² per axis: turns the model's rotation-scale into a normal matrix;
                          // w: how thinned it is (0 solid .. 1 gone), for the thinned batches
    float color[4];       // the material's base colour and alpha
    float emission[4];    // its glow; w: 1 unlit, 0 lit
};

// Every instance of one mesh, whatever their materials (each instance carries its own): a
// scene of many look-alike parts in many colours is still one call per shape. Opaque instances
// come nearest first (what is hidden behind them is then never shaded), see-through ones
// farthest first (so that they blend over what is behind them).
struct DrawBatch {
    const Mesh* mesh = nullptr;
    std::vector<InstanceData> instances;
};

struct ShadowInstance {
    float x, y, z;   // centre on the ground
    float radius;    // metres
    float opacity;   // 0..1 at the centre
};

// One corner of an interface triangle. `mode` picks the shading:
//   0 a shape: uv = position in pixels from the rectangle's centre, params = (half width,
//     half height, corner radius, 0); a radius of half the smaller side makes a circle;
//   1 text from a distance field: uv in the atlas, params.x = outline width in atlas units
//     (0 = none), colour2 = outline colour;
//   2 text from a coverage bitmap (the built-in font): uv in the atlas.
struct UiVertex {
    float x, y, z;
    float u, v;
    std::uint8_t color[4];
    std::uint8_t color2[4];
    float params[4];
};

struct UiDrawCommand {
    const Texture* texture = nullptr;  // nullptr for shapes
    bool clip = false;
    int clipRect[4] = {0, 0, 0, 0};    // x, y, width, height in window pixels, origin bottom-left
    std::uint32_t first = 0;           // vertices, three per triangle
    std::uint32_t count = 0;
};

struct UiDrawList {
    Matrix4x4 transform;  // to clip space
    std::vector<UiVertex> vertices;
    std::vector<UiDrawCommand> commands;
    // Starts a new command when the texture or the clip changes.
    void Begin(const Texture* texture, bool clip, const int clipRect[4]);
    // For shapes, which ignore the texture: carries on with the current command when the clip
    // matches, whatever its texture.
    void BeginAnyTexture(bool clip, const int clipRect[4]);
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void Clear() {
        vertices.clear();
        commands.clear();
    }
};

struct LineVertex {
    float x, y, z;
    std::uint8_t color[4];
};

struct FrameParams {
    int width = 1, height = 1;  // pixels
    bool hasCamera = false;
    Matrix4x4 view, projection, viewProjection;
    Vector3 cameraPosition;
    bool sky = true;  // gradient background; else a plain clear colour
    Color clearColor;
    Color skyTop, skyHorizon, skyBottom;
    Vector3 toLight{0.0f, 1.0f, 0.0f};  // unit, toward the light
    Color lightColor;
    Color ambientSky, ambientGround;
    bool silhouette = false;  // the focus's batches also show where something stands in front of them
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f, fogEnd = 1.0f;
    // Debug outlines asked for (F3): layers that have some (colliders, the navigation mesh) add
    // them to `lines` only then.
    bool debug = false;
};

// Everything one frame draws, in order: opaque batches, thinned ones (opaque, a screen of dots:
// what stands between the camera and its focus, or close to the camera), the focus's own batches
// (first as a silhouette where something stands in front of it, then as they are), the sky
// (behind them, only where they left the background showing), blob shadows, see-through batches,
// world-space interface, lines, screen interface.
struct RenderFrame {
    FrameParams params;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> thinned;
    std::vector<DrawBatch> focus;
    std::vector<DrawBatch> transparent;
    std::vector<ShadowInstance> shadows;
    UiDrawList worldUi;
    UiDrawList screenUi;
    std::vector<LineVertex> lines;  // pairs
    void Line(const Vector3& a, const Vector3& b, const Color& color);
};

// Lets a module above render add to each frame (the interface, debug outlines).
class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    // Called during the renderer's Draw, after the camera and scene are gathered.
    virtual void Collect(RenderFrame& frame) = 0;
};

} // namespace engine
