/*
 * Turns a world's enabled renderers, shadows, lights and settings into one RenderFrame and hands
 * it to the device. Gather works in a fixed order: the parameters first, which yield the camera
 * and its line of sight; then the renderers, which are culled, thinned, batched by mesh and
 * sorted; then the blob shadows, which land on the receivers found on the way; then the layers,
 * which add to the cleared interface and line lists. The frame, its batches and the mesh-to-batch
 * indexes persist between frames so that their memory is reused. At the end, the asset kinds and
 * component types are registered before a system is made.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/ColliderOutlines.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Erases in place instead of swapping with the last, because order matters here: GatherParams
// reads the front entry, so the next oldest must move up when it goes. An item that is not listed
// changes nothing.
template <class T>
void Unlist(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}

// Object-to-world of a transform: the parent chain's placements, scale first.
Matrix4x4 WorldMatrix(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // The parent stands on the left, so a point goes through the local placement first and then up
    // the chain to the root. Nothing is cached: each call walks all the ancestors.
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

// The six planes of the view volume (Gribb and Hartmann), each (a, b, c, d) with inside >= 0.
struct Frustum {
    float p[6][4];
    explicit Frustum(const Matrix4x4& m) {
        // Clip space keeps -w <= x <= w, and likewise for y and z, so each plane is the matrix's w
        // row plus or minus the row of one axis. For i = 1 and s = 1 this fills plane 3 with w - y
        // >= 0.
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* plane = p[i * 2 + s];
                const float sign = s == 0 ? 1.0f : -1.0f;
                for (int c = 0; c < 4; ++c) plane[c] = m.at(3, c) + sign * m.at(i, c);
                // With a unit normal the plane equation gives a distance in world units, which
                // Sees can compare with a radius. A zero normal is left as it is to avoid dividing
                // by zero.
                const float len = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
                if (len > 0.0f)
                    for (float& v : std::span<float>(plane, 4)) v /= len;
            }
    }
    bool Sees(const Vector3& c, float radius) const {
        // Rejects a sphere once it lies wholly behind one plane. A sphere past a corner of the
        // volume may be outside and still pass, which costs a needless draw but loses nothing
        // visible.
        for (const auto& plane : p)
            if (plane[0] * c.x + plane[1] * c.y + plane[2] * c.z + plane[3] < -radius) return false;
        return true;
    }
};

std::uint64_t BatchKey(const Mesh* mesh) {
    // Pointers of live shared assets: stable for the run. The material travels with each instance.
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mesh));
}

// The model matrix stretches a normal's component by s where it should shrink by s, so dividing by
// s² corrects it: a scale of 2 gives 0.25. A flattened axis gives 0 instead of infinity.
float InverseSquare(float s) { return std::fabs(s) < 1e-6f ? 0.0f : 1.0f / (s * s); }

} // namespace

// The system holds a reference to the world and uses it again in the destructor, so the world must
// outlive it. layers_ holds plain pointers; outlines_ keeps ownership of the built-in one.
RenderSystem::RenderSystem(World& world) : world_(world), outlines_(std::make_unique<ColliderOutlines>(world)) {
    layers_.push_back(outlines_.get());
    world_.Provide<RenderSystem>(this);
    world_.AddSystem(this);
}

RenderSystem::~RenderSystem() {
    world_.RemoveSystem(this);
    // Another system may have taken over the service since, and its entry must stay.
    if (world_.Service<RenderSystem>() == this) world_.Provide<RenderSystem>(nullptr);
}

RenderSystem* RenderSystem::Of(const World& world) { return world.Service<RenderSystem>(); }

// Gather loops over layers_ while calling Collect, so a layer must not be removed from inside
// Collect.
void RenderSystem::RemoveLayer(RenderLayer* layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
}

// Keeps the rule that list[item.slot_] is the item itself, which lets Unslot remove without a
// search. An item must not be added twice, since slot_ can remember one place only.
template <class T>
void RenderSystem::Slot(std::vector<T*>& list, T& item) {
    item.slot_ = static_cast<std::uint32_t>(list.size());
    list.push_back(&item);
}

template <class T>
void RenderSystem::Unslot(std::vector<T*>& list, T& item) {
    // slot_ starts at 0, so an item that was not added may point at someone else's place;
    // comparing the pointer catches that as well as a second removal.
    if (item.slot_ >= list.size() || list[item.slot_] != &item) return;
    // The last entry fills the gap: removing A from A, B, C leaves C, B with C's slot_ now 0.
    // Without that slot update, C's own removal would later be refused and its pointer would stay
    // in the list. If the item is itself the last, it is written over itself and popped.
    list[item.slot_] = list.back();
    list[item.slot_]->slot_ = item.slot_;
    list.pop_back();
}

void RenderSystem::Add(MeshRenderer& r) { Slot(renderers_, r); }
void RenderSystem::Remove(MeshRenderer& r) { Unslot(renderers_, r); }
void RenderSystem::Add(BlobShadow& s) { Slot(shadows_, s); }
void RenderSystem::Remove(BlobShadow& s) { Unslot(shadows_, s); }

void RenderSystem::Add(Light& l) { lights_.push_back(&l); }
void RenderSystem::Remove(Light& l) { Unlist(lights_, l); }
void RenderSystem::Add(RenderSettings& s) { settings_.push_back(&s); }
void RenderSystem::Remove(RenderSettings& s) { Unlist(settings_, s); }

void RenderSystem::GatherParams() {
    FrameParams& p = frame_.params;
    // Starting from defaults keeps last frame's camera matrices and silhouette flag from surviving
    // the early returns below.
    p = FrameParams{};
    p.width = Screen::width();
    p.height = Screen::height();
    p.debug = debugDraw_;
    const RenderSettings defaults;
    const RenderSettings& s = settings_.empty() ? defaults : *settings_.front();
    p.skyTop = s.skyTop;
    p.skyHorizon = s.skyHorizon;
    p.skyBottom = s.skyBottom;
    p.ambientSky = s.ambientSky;
    p.ambientGround = s.ambientGround;
    // An empty or reversed fog range counts as no fog.
    p.fog = s.fog && s.fogEnd > s.fogStart;
    p.fogColor = s.fogColor;
    p.fogStart = s.fogStart;
    p.fogEnd = s.fogEnd;
    if (lights_.empty()) {
        p.toLight = Vector3::up;
        p.lightColor = Color(0.5f, 0.5f, 0.5f);
    } else {
        const Light& light = *lights_.front();
        // The light shines along its forward axis; the frame wants the direction back toward it.
        p.toLight = -light.transform().forward();
        p.lightColor = light.color * light.intensity;
    }
    const Handle<Camera> camera = Camera::main();
    p.hasCamera = static_cast<bool>(camera);
    p.clearColor = camera ? camera->backgroundColor : Color(0.1f, 0.1f, 0.12f);
    p.sky = camera && camera->clearFlags == Camera::ClearFlags::Sky;
    // sight_ keeps its old values on this path, which does no harm because GatherRenderers also
    // stops early without a camera.
    if (!camera) return;
    p.view = camera->worldToCameraMatrix();
    p.projection = camera->projectionMatrix();
    p.viewProjection = p.projection * p.view;
    p.cameraPosition = camera->transform().position();
    // Cleared before the focus is looked at, so that a camera without one does not inherit the
    // previous line of sight.
    sight_ = Sight{};
    sight_.nearFade = std::max(camera->nearFade, 0.0f);
    p.silhouette = static_cast<bool>(camera->focus);
    if (!camera->focus) return;
    // The line ends short of the focus point: what stands right at the focus (a foe it fights)
    // stays solid, only what stands between is thinned.
    constexpr float kShortOfFocus = 0.8f;
    sight_.focus = camera->focus.Get();
    sight_.from = p.cameraPosition;
    const Vector3 target = camera->focus->position() + Vector3::up * camera->focusHeight;
    const Vector3 line = target - sight_.from;
    const float length = line.magnitude();
    // With the target 10 m away the line is cut to 9.2 m. At 0.8 m or less it shrinks to the
    // camera's own point, which also keeps a zero length out of the division.
    sight_.to = length > kShortOfFocus ? target - line * (kShortOfFocus / length) : sight_.from;
    sight_.radius = std::max(camera->sightRadius, 0.0f);
}

namespace {

// Whether `t` is `root` or below it.
bool Under(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// Whether the segment a-b meets the box `mid` +- `half` (slab test).
bool SegmentMeetsBox(const Vector3& a, const Vector3& b, const Vector3& mid, const Vector3& half) {
    // Works relative to the box's centre, with t running from 0 at a to 1 at b. The range t0..t1
    // is the part of the segment inside all the slabs tested so far.
    const float start[3] = {a.x - mid.x, a.y - mid.y, a.z - mid.z};
    const float delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float extent[3] = {half.x, half.y, half.z};
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Along this axis the segment hardly moves, so it is either within the slab for its whole
        // length or misses the box. A segment of zero length takes this branch on all three axes
        // and becomes a point-in-box test.
        if (std::fabs(delta[i]) < 1e-8f) {
            if (std::fabs(start[i]) > extent[i]) return false;
            continue;
        }
        // The values of t where the segment crosses the slab's two faces. From x = 0 to 10 against
        // a box at 5 with half size 1, they are 0.4 and 0.6.
        float u = (-extent[i] - start[i]) / delta[i], v = (extent[i] - start[i]) / delta[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace

float RenderSystem::Thinning(const Vector3& mid, const Vector3& half) const {
    // A screen that keeps this much of a thinned thing: enough to see what it is.
    constexpr float kOnSightLine = 0.65f, kMostNear = 0.85f;
    // Measured on the longest full side of the world box, so large pieces stay solid even when the
    // camera is close or they cross the line of sight.
    if (std::max({half.x, half.y, half.z}) * 2.0f > Camera::LargestThinned) return 0.0f;
    float thin = 0.0f;
    // Growing the box by the sight radius has the effect of testing a thick line against the
    // original box.
    if (sight_.focus && SegmentMeetsBox(sight_.from, sight_.to, mid, half + Vector3::one * sight_.radius)) thin = kOnSightLine;
    if (sight_.nearFade > 0.0f) {
        const Vector3 d = sight_.from - mid;
        // The camera's distance outside the box on each axis, 0 where it is within the box's span;
        // a camera inside the box therefore has a gap of 0 and gets the full near thinning.
        const Vector3 outside{std::max(std::fabs(d.x) - half.x, 0.0f), std::max(std::fabs(d.y) - half.y, 0.0f),
                              std::max(std::fabs(d.z) - half.z, 0.0f)};
        const float gap = outside.magnitude();
        // With nearFade 2 and a gap of 0.5 this gives 0.85 * 0.75 = 0.64, so something also on the
        // sight line keeps its 0.65.
        if (gap < sight_.nearFade) thin = std::max(thin, kMostNear * (1.0f - gap / sight_.nearFade));
    }
    return thin;
}

void RenderSystem::GatherRenderers() {
    // Only the instances are emptied. The batches stay, with their storage and their places in the
    // indexes, so a mesh that is no longer drawn leaves an empty batch behind.
    for (auto* list : {&frame_.opaque, &frame_.transparent, &frame_.thinned, &frame_.focus})
        for (DrawBatch& b : *list) b.instances.clear();
    receivers_.clear();
    stats_.instances = 0;
    stats_.culled = 0;
    if (!frame_.params.hasCamera) return;
    const Frustum frustum(frame_.params.viewProjection);
    const bool wantReceivers = !shadows_.empty();
    const bool wantSight = sight_.focus || sight_.nearFade > 0.0f;
    for (MeshRenderer* r : renderers_) {
        const Mesh* mesh = r->mesh.get();
        const Material* material = r->material.get();
        if (!mesh || !material) continue;
        const Transform& t = r->transform();
        const Matrix4x4 model =
            WorldMatrix(t) * Matrix4x4::TRS(r->offsetPosition, r->offsetRotation, r->offsetScale);
        const Vector3 sx = model.GetColumn3(0), sy = model.GetColumn3(1), sz = model.GetColumn3(2);
        const float lx = sx.magnitude(), ly = sy.magnitude(), lz = sz.magnitude();
        const Vector3 centre = model.GetColumn3(3);
        // The world box of the mesh's box: each axis's reach is the sum of the columns' parts.
        const auto worldBox = [&](Vector3& mid, Vector3& extent) {
            const Vector3 half = (mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
            mid = model.MultiplyPoint3x4((mesh->boundsMax() + mesh->boundsMin()) * 0.5f);
            extent = {std::fabs(sx.x) * half.x + std::fabs(sy.x) * half.y + std::fabs(sz.x) * half.z,
                      std::fabs(sx.y) * half.x + std::fabs(sy.y) * half.y + std::fabs(sz.y) * half.z,
                      std::fabs(sx.z) * half.x + std::fabs(sy.z) * half.y + std::fabs(sz.z) * half.z};
        };
        if (wantReceivers && r->receiveShadows) {
            Vector3 mid, e;
            worldBox(mid, e);
            receivers_.push_back({mid.x - e.x, mid.z - e.z, mid.x + e.x, mid.z + e.z, mid.y + e.y});
        }
        // The bounding radius is taken around the mesh's origin, which is where `centre` lies; the
        // longest column covers uneven scale.
        const float radius = mesh->boundingRadius() * std::max({lx, ly, lz});
        if (!frustum.Sees(centre, radius)) {
            ++stats_.culled;
            continue;
        }
        const bool focusPart = sight_.focus && Under(t, *sight_.focus);
        float thin = 0.0f;
        if (wantSight && !focusPart) {
            Vector3 mid, e;
            worldBox(mid, e);
            thin = Thinning(mid, e);
        }
        if ((centre - frame_.params.cameraPosition).sqrMagnitude() > radius * radius * Mesh::LodDistance * Mesh::LodDistance)
            mesh = &mesh->lod();
        const bool seeThrough = material->transparent();
        // See-through wins over focus, and focus over thinned. The index and the batch list must
        // be chosen by the same conditions, since one holds positions in the other.
        auto& index = seeThrough ? transparentIndex_ : focusPart ? focusIndex_ : thin > 0.0f ? thinnedIndex_ : opaqueIndex_;
        auto& batches = seeThrough ? frame_.transparent : focusPart ? frame_.focus : thin > 0.0f ? frame_.thinned : frame_.opaque;
        const std::uint64_t key = BatchKey(mesh);
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.emplace(key, batches.size()).first;
            batches.push_back({mesh, {}});
        }
        InstanceData& d = batches[it->second].instances.emplace_back();
        std::copy(std::begin(model.m), std::end(model.m), d.model);
        d.normalScale[0] = InverseSquare(lx);
        d.normalScale[1] = InverseSquare(ly);
        d.normalScale[2] = InverseSquare(lz);
        // For see-through materials the thinning goes into alpha instead: alpha 0.5 thinned by
        // 0.65 becomes 0.175.
        d.normalScale[3] = seeThrough ? 0.0f : thin;
        const Color& c = material->color();
        const Color& e = material->emission();
        // A see-through thing thins by fading further.
        d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = seeThrough ? c.a * (1.0f - thin) : c.a;
        d.emission[0] = e.r, d.emission[1] = e.g, d.emission[2] = e.b, d.emission[3] = material->unlit() ? 1.0f : 0.0f;
        ++stats_.instances;
    }
    SortByDistance(frame_.opaque, opaqueIndex_, false);
    SortByDistance(frame_.thinned, thinnedIndex_, false);
    SortByDistance(frame_.focus, focusIndex_, false);
    SortByDistance(frame_.transparent, transparentIndex_, true);
}

// Nearest first for opaque batches: the depth test then turns away what lies behind before it is
// shaded (a software rasteriser pays for every pixel it shades). Farthest first for
// see-through ones, which must blend over what is behind them. By the instance's centre, the
// translation column of its model matrix.
void RenderSystem::SortByDistance(std::vector<DrawBatch>& batches, std::unordered_map<std::uint64_t, std::size_t>& index,
                                  bool farthestFirst) {
    const Vector3 eye = frame_.params.cameraPosition;
    // Squared distance gives the same order as distance without a root.
    const auto distance = [&eye](const InstanceData& d) {
        const float x = d.model[12] - eye.x, y = d.model[13] - eye.y, z = d.model[14] - eye.z;
        return x * x + y * y + z * z;
    };
    for (DrawBatch& b : batches) {
        if (b.instances.size() < 2) continue;
        sortKeys_.clear();
        for (std::uint32_t i = 0; i < b.instances.size(); ++i) {
            const float d = distance(b.instances[i]);
            // Negating the distance lets one ascending sort serve both directions.
            sortKeys_.push_back({farthestFirst ? -d : d, i});
        }
        // Sorts small keys instead of whole instances. Ties fall back to the index because
        // std::sort does not keep equal elements in order.
        std::sort(sortKeys_.begin(), sortKeys_.end(), [](const SortKey& a, const SortKey& k) {
            return a.distance < k.distance || (a.distance == k.distance && a.index < k.index);
        });
        sortScratch_.clear();
        for (const SortKey& k : sortKeys_) sortScratch_.push_back(b.instances[k.index]);
        // The swap leaves the batch's old storage in the scratch list for the next batch to reuse.
        b.instances.swap(sortScratch_);
    }
    // The batches themselves by their first instance, empty ones last; the index follows them.
    const auto lead = [&](const DrawBatch& b) {
        // The largest float sorts after real distances, negated or not.
        if (b.instances.empty()) return std::numeric_limits<float>::max();
        const float d = distance(b.instances.front());
        return farthestFirst ? -d : d;
    };
    // Insertion: a few dozen batches, mostly in last frame's order already, and no allocation.
    for (std::size_t i = 1; i < batches.size(); ++i)
        for (std::size_t j = i; j > 0 && lead(batches[j]) < lead(batches[j - 1]); --j) std::swap(batches[j], batches[j - 1]);
    // The batches have moved, so their positions must be written back; otherwise the next frame
    // would add instances to another mesh's batch.
    for (std::size_t i = 0; i < batches.size(); ++i) index[BatchKey(batches[i].mesh)] = i;
}

// Must follow GatherRenderers, which fills receivers_. For each shadow it looks for the highest
// receiver top beneath the object, treating each receiver as its world box, so a slope counts by
// its highest point.
void RenderSystem::GatherShadows() {
    frame_.shadows.clear();
    for (const BlobShadow* s : shadows_) {
        const Vector3 p = s->transform().position();
        float best = -1e30f;
        for (const Receiver& r : receivers_) {
            if (p.x < r.minX || p.x > r.maxX || p.z < r.minZ || p.z > r.maxZ) continue;
            // A receiver above the object's base is the object itself, or a roof: not its ground.
            if (r.top > p.y + 0.05f || r.top <= best) continue;
            best = r.top;
        }
        const float height = p.y - best;
        // best still holds its starting value when nothing lies beneath. Rejecting a maxDistance
        // of zero or less here also protects the division that follows.
        if (best < -1e29f || s->maxDistance <= 0.0f || height > s->maxDistance) continue;
        // Height can be slightly negative because of the tolerance above, hence the clamp. At 1 m
        // up with a maxDistance of 4, fade is 0.75: the shadow is 1.125 times as wide and has 0.75
        // of its opacity.
        const float fade = 1.0f - std::max(height, 0.0f) / s->maxDistance;
        frame_.shadows.push_back({p.x, best + 0.02f, p.z, s->radius * (1.0f + 0.5f * (1.0f - fade)),
                                  std::clamp(s->opacity, 0.0f, 1.0f) * fade});
    }
}

// The returned frame is the system's own and is overwritten by the next call.
const RenderFrame& RenderSystem::Gather() {
    GatherParams();
    GatherRenderers();
    GatherShadows();
    frame_.worldUi.Clear();
    frame_.screenUi.Clear();
    frame_.lines.clear();
    frame_.worldUi.transform = frame_.params.viewProjection;
    frame_.screenUi.transform = Matrix4x4::Ortho(0.0f, static_cast<float>(frame_.params.width), 0.0f,
                                                 static_cast<float>(frame_.params.height), -1.0f, 1.0f);
    // Runs last, so that layers see finished parameters and scene lists, and what they add is not
    // cleared again.
    for (RenderLayer* layer : layers_) layer->Collect(frame_);
    return frame_;
}

void RenderSystem::Draw() {
    // Without a device nothing is gathered and the statistics keep their previous values.
    if (!device_) return;
    const auto start = std::chrono::steady_clock::now();
    Gather();
    stats_.drawCalls = device_->Submit(frame_);
    // Batches left empty from earlier frames are not counted.
    stats_.batches = 0;
    for (const auto* list : {&frame_.opaque, &frame_.thinned, &frame_.focus, &frame_.transparent})
        for (const DrawBatch& b : *list) stats_.batches += b.instances.empty() ? 0 : 1;
    stats_.uiCalls = 0;
    for (const auto* list : {&frame_.worldUi, &frame_.screenUi})
        for (const UiDrawCommand& c : list->commands) stats_.uiCalls += c.count ? 1 : 0;
    // Covers gathering and the device's Submit call together.
    stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RegisterRenderTypes(const std::string& assetsDir) {
    AssetRegistry::Get().AddKind<Mesh>("mesh", [](std::string_view name) { return Mesh::Builtin(name); });
    // The loader is kept beyond this call, so it captures its own copy of the directory. Problems
    // are logged here because the registry's callback returns only the material.
    AssetRegistry::Get().AddKind<Material>("material", [assetsDir](std::string_view name) {
        std::vector<std::string> problems;
        auto material = Material::Load(assetsDir, name, problems);
        for (const std::string& p : problems) Debug::LogError(p);
        return material;
    });
    // Loads into a throwaway value: the result and the list of problems are what the check is for.
    DataLoader::AddRecordCheck("material", [](const std::string& path, std::vector<std::string>& problems) {
        MaterialValues values;
        return DataLoader::LoadRecord(path, "material", values, problems);
    });
    auto& types = TypeRegistry::Get();
    types.Add<Camera>("Camera");
    types.Add<Light>("Light");
    types.Add<RenderSettings>("RenderSettings");
    types.Add<MeshRenderer>("MeshRenderer");
    types.Add<BlobShadow>("BlobShadow");
}

// The caller owns the system, and destroying it takes it out of the world, so it must go before
// the world does.
std::unique_ptr<RenderSystem> InstallRender(World& world) {
    RegisterRenderTypes(world.settings().assetsDir);
    return std::make_unique<RenderSystem>(world);
}

} // namespace engine
