#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Asset.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

// Triangles with normals, shared by every renderer that names it. Immutable once made. The
// built-in shapes (all centred on the origin, y up, 1 unit across unless said otherwise):
//   "Cube" 1 x 1 x 1; "Sphere" diameter 1; "Capsule" diameter 1, height 2 along y;
//   "Cylinder" diameter 1, height 2 along y; "Cone" base diameter 1 at y = -0.5, tip at y = 0.5;
//   "Plane" 1 x 1 in x and z, facing +y; "Quad" 1 x 1 in x and y, facing -z (toward a camera
//   that looks along +z).
class Mesh : public Asset {
public:
    // `lod`: a coarser stand-in drawn from afar (nullptr: this one at every distance).
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
         std::shared_ptr<const Mesh> lod = nullptr);

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    // Three per triangle; front faces wind so that Cross(b - a, c - a) points outward.
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    // Axis-aligned bounds in the mesh's own space.
    Vector3 boundsMin() const { return min_; }
    Vector3 boundsMax() const { return max_; }
    // Radius of a sphere around the origin that holds every vertex.
    float boundingRadius() const { return radius_; }
    // The coarser stand-in for a distance, or this mesh when it has none.
    const Mesh& lod() const { return lod_ ? *lod_ : *this; }
    // Beyond this many bounding radii from the camera the stand-in is drawn.
    static constexpr float LodDistance = 30.0f;

    // A built-in shape by name, made once; nullptr for any other name.
    static std::shared_ptr<const Mesh> Builtin(std::string_view name);
    // The same as a field value for code: empty for an unknown name.
    static AssetRef<Mesh> Ref(std::string_view name);
    static const std::vector<std::string>& BuiltinNames();

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Vector3 min_, max_;
    float radius_ = 0.0f;
    std::shared_ptr<const Mesh> lod_;
};

} // namespace engine
