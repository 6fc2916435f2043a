#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/World.h"

namespace engine {

class BlobShadow;
class ColliderOutlines;
class Light;
class MeshRenderer;
class RenderDevice;
class RenderSettings;

// Drawing, as the frame's last phase: gathers the main camera's view, the light, the sky and fog,
// every enabled renderer (grouped by mesh, each with its material; outside the view left out) and the blob
// shadows, lets the layers above add the interface, and hands it all to the device. Without a
// device (headless) it does nothing at all.
class RenderSystem final : public FrameSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The world's renderer; nullptr when the module is not installed.
    static RenderSystem* Of(const World& world);

    // nullptr: headless. The device must outlive its use here.
    void SetDevice(RenderDevice* device) { device_ = device; }
    RenderDevice* device() const { return device_; }
    void AddLayer(RenderLayer* layer) { layers_.push_back(layer); }
    // Debug outlines of the layers that have them (F3 in a window).
    void SetDebugDraw(bool on) { debugDraw_ = on; }
    bool debugDraw() const { return debugDraw_; }
    void RemoveLayer(RenderLayer* layer);

    void Draw() override;
    // What Draw would hand the device this frame (tests and benchmarks), layers included.
    const RenderFrame& Gather();

    struct Stats {
        int drawCalls = 0;
        int batches = 0;      // of those, the scene's mesh batches
        int uiCalls = 0;      // and the interface's (world and screen)
        int instances = 0;    // renderers drawn
        int culled = 0;       // renderers outside the view
        double cpuMs = 0.0;   // gathering and submitting, without waiting for the display
    };
    const Stats& lastFrame() const { return stats_; }

    // Components keep themselves listed while enabled.
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(BlobShadow& s);
    void Remove(BlobShadow& s);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(RenderSettings& s);
    void Remove(RenderSettings& s);

private:
    // The many (renderers, shadows) know their slot and leave by swapping with the last, so that
    // pooled objects switching off and on cost the same however many there are.
    template <class T>
    static void Slot(std::vector<T*>& list, T& item);
    template <class T>
    static void Unslot(std::vector<T*>& list, T& item);
    struct Receiver {
        float minX, minZ, maxX, maxZ, top;
    };
    // The main camera's focus and what it keeps clear, for this frame.
    struct Sight {
        const Transform* focus = nullptr;  // null: no focus
        Vector3 from, to;                  // the sight line, the camera to just short of the focus
        float radius = 0.0f;
        float nearFade = 0.0f;             // 0: nothing near the camera thins
    };
    void GatherParams();
    void GatherRenderers();
    void GatherShadows();
    // How thinned an object whose world box is `mid` +- `half` is this frame (0 not at all).
    float Thinning(const Vector3& mid, const Vector3& half) const;
    void SortByDistance(std::vector<DrawBatch>& batches, std::unordered_map<std::uint64_t, std::size_t>& index, bool farthestFirst);

    World& world_;
    std::unique_ptr<ColliderOutlines> outlines_;
    RenderDevice* device_ = nullptr;
    bool debugDraw_ = false;
    std::vector<RenderLayer*> layers_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<BlobShadow*> shadows_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    std::vector<Receiver> receivers_;
    // Batches keep their place (and their instance buffers' capacity) from frame to frame.
    std::unordered_map<std::uint64_t, std::size_t> opaqueIndex_, transparentIndex_, thinnedIndex_, focusIndex_;
    Sight sight_;
    struct SortKey {
        float distance;
        std::uint32_t index;
    };
    std::vector<SortKey> sortKeys_;
    std::vector<InstanceData> sortScratch_;
    RenderFrame frame_;
    Stats stats_;
};

// Camera, Light, RenderSettings, MeshRenderer, BlobShadow, and the asset kinds "mesh" (the
// built-in shapes) and "material" (assets/materials/<name>.json). Also headless and for --check.
void RegisterRenderTypes(const std::string& assetsDir);
// The renderer for this world (headless until it is given a device), its types registered.
std::unique_ptr<RenderSystem> InstallRender(World& world);

} // namespace engine
